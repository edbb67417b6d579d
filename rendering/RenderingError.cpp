#include "rendering/RenderingError.h"

#include <QCoreApplication>

QString RenderingError::description() const
{
    switch (reason) {
    case Reason::invalidCanvasSize:
        return QCoreApplication::translate("RenderingError",
                                           "The slide size is too small to render.");
    case Reason::contextCreationFailed:
        return QCoreApplication::translate("RenderingError",
                                           "The slide image could not be created.");
    case Reason::invalidDataURL:
        return QCoreApplication::translate("RenderingError",
                                           "An embedded image is not a valid data URL.");
    case Reason::imageDecodeFailed:
        return QCoreApplication::translate("RenderingError", "An image could not be decoded.");
    case Reason::imageDamaged:
        return QCoreApplication::translate(
            "RenderingError",
            "An image is damaged: its data end early or do not decode whole. Open the original "
            "photo again and replace the damaged one.");
    case Reason::mediaIntakeRejected:
        if (intakeError)
            return intakeError->description();
        return QCoreApplication::translate("RenderingError", "An image was refused.");
    }
    return {};
}
