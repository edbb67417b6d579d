#include "BrelvoMac/LiteralButtonText.h"

QString literalButtonText(const QString& userText)
{
    QString text = userText;
    return text.replace(u'&', QStringLiteral("&&"));
}
