#pragma once

#include <QString>

#include <functional>
#include <stop_token>

class QWidget;

// The slow, pure steps of a component import (the preflight, the decoding) off the GUI thread:
// the window keeps repainting, holds its input, and a progress dialog with Cancel shows while
// they run.
namespace ComponentImportProgress {

// How long the work may take before the dialog shows, in milliseconds.
constexpr int kShowAfterMs = 400;

// Runs `work` on the thread pool and waits for it in a local event loop, the progress dialog
// window-modal over `parent`'s window. False when the user cancelled: the work is then told to
// stop through its token and ends unobserved, so it must own everything it touches and look at
// the token often enough that nothing, quitting included, waits long for it.
bool run(QWidget* parent, const QString& label, std::function<void(std::stop_token)> work);

} // namespace ComponentImportProgress
