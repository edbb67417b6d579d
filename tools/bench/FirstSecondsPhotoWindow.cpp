// The reference for the first slide: the smallest Qt Widgets program that decodes one photo with
// QImageReader and shows it scaled to fit its window (scaled once, as any viewer caches it):
// brelvo-first-seconds-photo PHOTO.
#include <QApplication>
#include <QImageReader>
#include <QPainter>
#include <QStyleFactory>
#include <QWidget>

#include <cstdio>

namespace {

class PhotoWindow : public QWidget
{
public:
    explicit PhotoWindow(QImage image)
        : m_image(std::move(image))
    {}

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), Qt::black);
        if (m_scaled.size() != m_image.size().scaled(size(), Qt::KeepAspectRatio))
            m_scaled = m_image.scaled(size(), Qt::KeepAspectRatio, Qt::SmoothTransformation);
        painter.drawImage(
            QPoint((width() - m_scaled.width()) / 2, (height() - m_scaled.height()) / 2), m_scaled);
    }

private:
    QImage m_image;
    QImage m_scaled;
};

} // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    if (argc != 2) {
        std::fprintf(stderr, "usage: brelvo-first-seconds-photo PHOTO\n");
        return 2;
    }
    QImageReader reader(QString::fromLocal8Bit(argv[1]));
    reader.setAutoTransform(true);
    const QImage image = reader.read();
    if (image.isNull()) {
        std::fprintf(stderr, "cannot read %s\n", argv[1]);
        return 1;
    }
    PhotoWindow window(image);
    window.resize(1440, 900);
    window.show();
    return QApplication::exec();
}
