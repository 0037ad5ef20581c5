#include "Unit2.h"

TAboutBox* AboutBox = nullptr;

TAboutBox::TAboutBox(TComponent* Owner) : TForm(Owner) {
  setupUi(this);
  Loaded();
}
