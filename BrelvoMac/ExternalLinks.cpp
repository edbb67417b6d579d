/*
 * Opens an address through an installed opener or, without one, through the desktop, and shows an
 * alert offering to copy the address when that fails. For http and https the desktop path first
 * looks for something able to show a page, and hands the address over only if it finds one; other
 * schemes go straight to QDesktopServices. hasWebBrowser() gets its lookups as functions, so its
 * order of checks does not depend on the machine it runs on.
 */
#include "BrelvoMac/ExternalLinks.h"

#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QProcess>
#include <QStandardPaths>

#include "BrelvoMac/WorkspaceAlertDialogs.h"

namespace {

QString tr(const char* text)
{
    return QCoreApplication::translate("ExternalLinks", text);
}

bool isWebAddress(const QUrl& url)
{
    return url.scheme() == QLatin1String("https") || url.scheme() == QLatin1String("http");
}

// What xdg-mime names as the handler of a URL scheme; empty when it names none or is missing.
QString xdgHandler(const QString& scheme)
{
    const QString xdgMime = QStandardPaths::findExecutable(QStringLiteral("xdg-mime"));
    if (xdgMime.isEmpty())
        return {};
    QProcess query;
    query.start(xdgMime, {QStringLiteral("query"), QStringLiteral("default"),
                          QStringLiteral("x-scheme-handler/") + scheme});
    // Blocks the calling thread for up to three seconds. On a timeout the process is killed and
    // given another second to end, so that the QProcess is not destroyed while it still runs; the
    // answer then counts as no handler.
    if (!query.waitForFinished(3000)) {
        query.kill();
        query.waitForFinished(1000);
        return {};
    }
    return QString::fromUtf8(query.readAllStandardOutput()).trimmed();
}

bool desktopOpen(const QUrl& url)
{
    if (isWebAddress(url) && !ExternalLinks::hasWebBrowser(
                                 qEnvironmentVariable("BROWSER"),
                                 [](const QString& command) {
                                     return !QStandardPaths::findExecutable(command).isEmpty();
                                 },
                                 xdgHandler))
        return false;
    return QDesktopServices::openUrl(url);
}

// Holds the one opener shared by setOpener() and open(). It starts empty, which open() takes as a
// sign to use desktopOpen().
ExternalLinks::Opener& installedOpener()
{
    static ExternalLinks::Opener opener;
    return opener;
}

} // namespace

namespace ExternalLinks {

void setOpener(Opener opener)
{
    installedOpener() = std::move(opener);
}

bool hasWebBrowser(const QString& browserVariable,
                   const std::function<bool(const QString&)>& isCommand,
                   const std::function<QString(const QString& scheme)>& registeredHandler)
{
    // BROWSER is a colon-separated list of commands, each possibly with arguments.
    for (const QString& entry : browserVariable.split(QLatin1Char(':'), Qt::SkipEmptyParts)) {
        // Only the command counts, not its arguments: "firefox -P work:lynx" is tested as
        // "firefox", then "lynx".
        const QString command = entry.trimmed().section(QLatin1Char(' '), 0, 0);
        if (!command.isEmpty() && isCommand(command))
            return true;
    }
    static const char* const kFallbacks[] = {
        "x-www-browser", "firefox",  "firefox-esr", "chromium", "chromium-browser",
        "google-chrome", "epiphany", "konqueror",   "falkon",   "www-browser",
        "links2",        "elinks",   "links",       "lynx",     "w3m"};
    for (const char* command : kFallbacks) {
        if (isCommand(QString::fromLatin1(command)))
            return true;
    }
    // Asked last, since in desktopOpen() this lookup starts a process while the checks above only
    // search for executables. Only https is looked up, also for an http address.
    return !registeredHandler(QStringLiteral("https")).isEmpty();
}

WorkspaceAlert failureAlert(const QUrl& url)
{
    WorkspaceAlert alert = WorkspaceAlert::notice(
        WorkspaceAlert::Icon::warning, tr("The link could not be opened."),
        tr("No web browser or other application could open \u201C%1\u201D. Copy the address "
           "and open it on a device that has a browser.")
            .arg(url.toDisplayString()));
    alert.buttons = {{tr("Copy Address"), WorkspaceAlert::Role::accept},
                     {tr("OK"), WorkspaceAlert::Role::reject}};
    // Enter and Escape both choose OK, at index 1, so the clipboard is replaced only on an
    // explicit choice.
    alert.defaultButton = 1;
    alert.escapeButton = 1;
    alert.identifier = QStringLiteral("linkCouldNotBeOpened");
    return alert;
}

bool open(const QUrl& url, QWidget* parent)
{
    const Opener& opener = installedOpener();
    if (opener ? opener(url) : desktopOpen(url))
        return true;
    if (!parent)
        parent = QApplication::activeWindow();
    // Index 0 is Copy Address in failureAlert(); reordering the buttons there means changing this
    // test. Copying does not count as opening, so the result is still false.
    if (WorkspaceAlertDialogs::exec(failureAlert(url), parent) == 0) {
        if (QClipboard* clipboard = QApplication::clipboard())
            clipboard->setText(url.toString());
    }
    return false;
}

} // namespace ExternalLinks
