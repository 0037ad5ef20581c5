// The toolbar images and the 暦 icons as the program loads them from its
// resources, and the PNG icons written from them for installation.

#include <QColor>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QSet>
#include <QString>

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

namespace {

QImage Load(const QString& name) { return QImage(QStringLiteral(":/images/%1.xpm").arg(name)); }

QSet<QRgb> Colours(const QImage& image) {
  QSet<QRgb> colours;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) colours.insert(image.pixel(x, y));
  return colours;
}

struct ToolbarImage {
  const char* name;
  std::vector<QRgb> subjectColours;  // colours the subject cannot do without
};

void PrintTo(const ToolbarImage& image, std::ostream* os) { *os << image.name; }

constexpr QRgb kRed = 0xFFFF0000, kYellow = 0xFFFFFF00, kBlue = 0xFF0000FF, kGreen = 0xFF008000,
               kPink = 0xFFFF80C0, kBlack = 0xFF000000, kWhite = 0xFFFFFFFF, kGrey = 0xFF808080;

class ToolbarImages : public testing::TestWithParam<ToolbarImage> {};

TEST_P(ToolbarImages, SixteenSquareOnTransparentBackground) {
  const QImage image = Load(GetParam().name);
  ASSERT_FALSE(image.isNull());
  EXPECT_EQ(image.size(), QSize(16, 16));
  int transparent = 0;
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) {
      const int alpha = qAlpha(image.pixel(x, y));
      EXPECT_TRUE(alpha == 0 || alpha == 255) << x << "," << y;  // a mask, no blending
      transparent += alpha == 0;
    }
  EXPECT_GE(transparent, 16 * 16 / 8);
  EXPECT_LE(transparent, 16 * 16 * 3 / 4);
  const QSet<QRgb> colours = Colours(image);
  for (QRgb colour : GetParam().subjectColours)
    EXPECT_TRUE(colours.contains(colour)) << std::hex << colour;
}

INSTANTIATE_TEST_SUITE_P(
    Artwork, ToolbarImages,
    testing::Values(ToolbarImage{"exit", {kGreen}},  // door under a green sign
                    ToolbarImage{"undo", {kRed}},    // prohibition sign
                    ToolbarImage{"cut", {kBlue}},    // blue-handled scissors
                    ToolbarImage{"copy", {kRed, kYellow, kWhite}},
                    ToolbarImage{"paste", {kRed, kYellow, kWhite}},
                    ToolbarImage{"delete", {kPink, kYellow}},  // eraser, pencil
                    ToolbarImage{"about", {kBlack, kWhite}}),
    [](const testing::TestParamInfo<ToolbarImage>& info) { return std::string(info.param.name); });

struct Icon {
  const char* name;
  int size;
  int maxColours;
};

void PrintTo(const Icon& icon, std::ostream* os) { *os << icon.name; }

class Icons : public testing::TestWithParam<Icon> {};

// A black square with a one-pixel grey border and the kanji in white
// single-pixel strokes, with no transparent pixel.
TEST_P(Icons, BlackSquareGreyBorderWhiteStrokes) {
  const Icon& icon = GetParam();
  const QImage image = Load(icon.name);
  ASSERT_FALSE(image.isNull());
  ASSERT_EQ(image.size(), QSize(icon.size, icon.size));
  EXPECT_LE(Colours(image).size(), icon.maxColours);
  const int last = icon.size - 1;
  int white = 0;
  for (int y = 0; y <= last; ++y)
    for (int x = 0; x <= last; ++x) {
      const QRgb pixel = image.pixel(x, y);
      if (x == 0 || y == 0 || x == last || y == last) {
        EXPECT_EQ(pixel, kGrey) << x << "," << y;
      } else {
        EXPECT_TRUE(pixel == kBlack || pixel == kWhite) << x << "," << y;
        white += pixel == kWhite;
      }
    }
  EXPECT_GE(white, icon.size * 3);  // strokes, not a stray dot
  for (int y = 1; y < last - 1; ++y)
    for (int x = 1; x < last - 1; ++x) {
      const bool block = image.pixel(x, y) == kWhite && image.pixel(x + 1, y) == kWhite &&
                         image.pixel(x, y + 1) == kWhite && image.pixel(x + 1, y + 1) == kWhite;
      EXPECT_FALSE(block) << "2x2 white block at " << x << "," << y;
    }
}

// The installed PNG icons are the same pictures.
TEST_P(Icons, InstalledPngMatchesArtwork) {
  const Icon& icon = GetParam();
  const QString path = QStringLiteral(HORONE_ICON_DIR "/%1x%1/horone.png").arg(icon.size);
  const QImage png(path, "PNG");
  ASSERT_FALSE(png.isNull()) << path.toStdString();
  EXPECT_LE(png.colorCount(), icon.maxColours);  // kept as a palette image
  EXPECT_FALSE(png.hasAlphaChannel());
  EXPECT_EQ(png.convertToFormat(QImage::Format_ARGB32),
            Load(icon.name).convertToFormat(QImage::Format_ARGB32));
}

// The scalable icon as a renderer draws it at the launcher's sizes: only the
// icon's three colours (sharp, no smoothed edge), and at whole multiples of
// 32 px exactly the 32 px picture with each pixel a square, as the window
// offers its larger icons.
TEST(ScalableIcon, SharpAtLauncherSizes) {
  const QImage picture = Load("horone32");
  const QSet<QRgb> colours{kBlack, kWhite, kGrey};
  for (int size : {48, 64, 96, 128, 256}) {
    const QString png = QStringLiteral("%1/scalable-%2.png").arg(QDir::tempPath()).arg(size);
    const QString command = QStringLiteral("\"%1\" -w %2 -h %2 \"%3\" -o \"%4\"")
                                .arg(QStringLiteral(HORONE_RSVG_CONVERT)).arg(size)
                                .arg(QStringLiteral(HORONE_ICON_DIR "/scalable/horone.svg"), png);
    ASSERT_EQ(std::system(command.toLocal8Bit().constData()), 0) << command.toStdString();
    const QImage drawn = QImage(png).convertToFormat(QImage::Format_ARGB32);
    QFile::remove(png);
    ASSERT_EQ(drawn.size(), QSize(size, size));
    EXPECT_EQ(Colours(drawn), colours) << size;
    if (size % 32 == 0) {
      EXPECT_EQ(drawn, picture.scaled(size, size).convertToFormat(QImage::Format_ARGB32)) << size;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Artwork, Icons,
                         testing::Values(Icon{"horone16", 16, 256}, Icon{"horone32", 32, 16}),
                         [](const testing::TestParamInfo<Icon>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
