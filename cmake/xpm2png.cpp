// horone-xpm2png IN.xpm OUT.png: writes a picture as PNG, keeping its palette.

#include <QImage>
#include <QString>

#include <cstdio>

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "Usage: horone-xpm2png IN.xpm OUT.png\n");
    return 2;
  }
  const QImage image(QString::fromLocal8Bit(argv[1]), "XPM");
  if (image.isNull()) {
    std::fprintf(stderr, "horone-xpm2png: cannot read %s\n", argv[1]);
    return 1;
  }
  if (!image.save(QString::fromLocal8Bit(argv[2]), "PNG")) {
    std::fprintf(stderr, "horone-xpm2png: cannot write %s\n", argv[2]);
    return 1;
  }
  return 0;
}
