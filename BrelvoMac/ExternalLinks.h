#pragma once

#include <QString>
#include <QUrl>

#include <functional>

#include "BrelvoMac/WorkspaceAlert.h"

class QWidget;

// Opens addresses in the desktop's browser, and says so, naming the address, when nothing
// could: a desktop without a browser must not turn a click into silence.
namespace ExternalLinks {

// Answers whether the address was handed to an application.
using Opener = std::function<bool(const QUrl&)>;
// Replaces the desktop's opener (tests); an empty function restores it.
void setOpener(Opener opener);

// Whether the desktop has anything that can show a web page: a browser command named in
// BROWSER, one of the commands the desktop's opener falls back to, or a registered handler.
bool hasWebBrowser(const QString& browserVariable,
                   const std::function<bool(const QString&)>& isCommand,
                   const std::function<QString(const QString& scheme)>& registeredHandler);

// The alert for an address that could not be opened.
WorkspaceAlert failureAlert(const QUrl& url);

// Opens the address; on failure shows `failureAlert` over the parent and answers false.
bool open(const QUrl& url, QWidget* parent);

} // namespace ExternalLinks
