#include <QApplication>
#include <QStyleFactory>

#include "BrelvoMac/BrelvoMacApp.h"
#include "BrelvoMac/ReleaseInfo.h"

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Brelvo"));
    QApplication::setApplicationName(QStringLiteral("Brelvo"));
    QApplication::setApplicationDisplayName(QStringLiteral("Brelvo"));
    QApplication::setApplicationVersion(ReleaseInfo::version());
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));

    BrelvoMacApp app;
    app.launch(QApplication::arguments().mid(1));
    return QApplication::exec();
}
