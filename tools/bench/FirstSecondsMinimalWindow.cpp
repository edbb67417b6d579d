// The reference for the start window: the smallest Qt Widgets program that shows a window with
// some text, in the application's style.
#include <QApplication>
#include <QLabel>
#include <QStyleFactory>
#include <QVBoxLayout>
#include <QWidget>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(new QLabel(QStringLiteral("Create a carousel")));
    layout->addWidget(new QLabel(QStringLiteral("Start from a preset size or open a project.")));
    window.resize(760, 520);
    window.show();
    return QApplication::exec();
}
