// horone-xpm2png IN.xpm OUT.png: writes a picture as PNG, keeping its palette.
// horone-xpm2png IN.xpm OUT.svg: writes it as a scalable picture, a square
// for each pixel without smoothing, so that it is as sharp at any size.

#include <QColor>
#include <QFile>
#include <QImage>
#include <QString>

#include <cstdio>

namespace {

QByteArray Svg(const QImage& image) {
  QByteArray svg = QStringLiteral(
      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%1\" height=\"%2\" "
      "viewBox=\"0 0 %1 %2\" shape-rendering=\"crispEdges\">\n")
      .arg(image.width()).arg(image.height()).toUtf8();
  // One rectangle for each run of a colour along a row.
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width();) {
      const QRgb colour = image.pixel(x, y);
      int end = x + 1;
      while (end < image.width() && image.pixel(end, y) == colour) ++end;
      if (qAlpha(colour) != 0)
        svg += QStringLiteral("<rect x=\"%1\" y=\"%2\" width=\"%3\" height=\"1\" fill=\"%4\"/>\n")
                   .arg(x).arg(y).arg(end - x)
                   .arg(QColor(colour).name()).toUtf8();
      x = end;
    }
  return svg + "</svg>\n";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "Usage: horone-xpm2png IN.xpm OUT.png|OUT.svg\n");
    return 2;
  }
  const QImage image(QString::fromLocal8Bit(argv[1]), "XPM");
  if (image.isNull()) {
    std::fprintf(stderr, "horone-xpm2png: cannot read %s\n", argv[1]);
    return 1;
  }
  const QString out = QString::fromLocal8Bit(argv[2]);
  bool written;
  if (out.endsWith(u".svg")) {
    QFile file(out);
    written = file.open(QIODevice::WriteOnly) && file.write(Svg(image)) >= 0 && file.flush();
  } else {
    written = image.save(out, "PNG");
  }
  if (!written) {
    std::fprintf(stderr, "horone-xpm2png: cannot write %s\n", argv[2]);
    return 1;
  }
  return 0;
}
