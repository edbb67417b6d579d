#pragma once

#include <QString>

// The one error type of the slide renderer and of the asset image resolvers.
struct RenderingError
{
    enum class Reason {
        invalidCanvasSize,
        contextCreationFailed,
        invalidDataURL,
        imageDecodeFailed
    };
    Reason reason = Reason::imageDecodeFailed;

    static RenderingError invalidCanvasSize() { return {Reason::invalidCanvasSize}; }
    static RenderingError contextCreationFailed() { return {Reason::contextCreationFailed}; }
    static RenderingError invalidDataURL() { return {Reason::invalidDataURL}; }
    static RenderingError imageDecodeFailed() { return {Reason::imageDecodeFailed}; }

    QString description() const; // shown to the user
    bool operator==(const RenderingError&) const = default;
};
