#include "BrelvoMac/ApplicationStyle.h"

#include <QProxyStyle>

namespace {

class FlatDisabledTextStyle : public QProxyStyle
{
public:
    using QProxyStyle::QProxyStyle;

    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returned) const override
    {
        if (hint == SH_EtchDisabledText)
            return 0;
        return QProxyStyle::styleHint(hint, option, widget, returned);
    }
};

} // namespace

namespace ApplicationStyle {

QStyle* create()
{
    return new FlatDisabledTextStyle(QStringLiteral("Fusion"));
}

} // namespace ApplicationStyle
