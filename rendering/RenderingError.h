#pragma once

#include <QString>

#include <optional>

#include "model/MediaIntakePolicy.h"

// Why a slide could not be rendered. The asset resolvers report through it too: their media
// check refusals (including unreadable files) travel unchanged in `intakeError`.
struct RenderingError
{
    enum class Reason {
        invalidCanvasSize,
        contextCreationFailed,
        invalidDataURL,
        imageDecodeFailed,
        mediaIntakeRejected,
        imageDamaged, // the data end early or do not decode whole
    };
    Reason reason = Reason::contextCreationFailed;
    std::optional<MediaIntakeError> intakeError; // mediaIntakeRejected only

    static RenderingError invalidCanvasSize() { return {Reason::invalidCanvasSize, {}}; }
    static RenderingError contextCreationFailed() { return {Reason::contextCreationFailed, {}}; }
    static RenderingError invalidDataURL() { return {Reason::invalidDataURL, {}}; }
    static RenderingError imageDecodeFailed() { return {Reason::imageDecodeFailed, {}}; }
    static RenderingError imageDamaged() { return {Reason::imageDamaged, {}}; }
    static RenderingError mediaIntakeRejected(MediaIntakeError error)
    {
        return {Reason::mediaIntakeRejected, std::move(error)};
    }

    QString description() const; // shown to the user
    bool operator==(const RenderingError&) const = default;
};
