#include "export/VideoExportTypes.h"

#include <QCoreApplication>

VideoExportError VideoExportError::writer(QString message)
{
    return {Reason::writerFailed, std::move(message)};
}

VideoExportError VideoExportError::renderer(RenderingError error)
{
    return {Reason::renderingFailed, {}, std::move(error)};
}

QString VideoExportError::description() const
{
    const auto tr = [](const char* text) {
        return QCoreApplication::translate("VideoExportError", text);
    };
    switch (reason) {
    case Reason::noFrames:
        return tr("No video frames could be rendered for this carousel.");
    case Reason::cannotCreateWriter:
        return tr("The MP4 writer could not be created.");
    case Reason::cannotAddWriterInput:
        return tr("The MP4 writer rejected the video encoding settings.");
    case Reason::cannotCreateAudioComposition:
        return tr("The audio/video composition could not be created.");
    case Reason::cannotCreateAudioExport:
        return tr("The final audio/video export session could not be created.");
    case Reason::cannotAddAudioTrack:
        return tr("The selected audio file could not be added to the video.");
    case Reason::cannotCreatePixelBuffer:
        return tr("A video frame pixel buffer could not be allocated.");
    case Reason::renderFailed:
        return tr("The MP4 render failed before completion.");
    case Reason::writerFailed:
        return detail.isEmpty() ? tr("The MP4 render failed before completion.") : detail;
    case Reason::soundtrackFailed:
        return detail.isEmpty() ? tr("The selected audio file could not be added to the video.")
                                : detail;
    case Reason::cancelled:
        return tr("The MP4 export was cancelled.");
    case Reason::renderingFailed:
        return rendering ? rendering->description()
                         : tr("The MP4 render failed before completion.");
    }
    return {};
}
