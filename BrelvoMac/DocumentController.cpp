/*
 * Turns project documents into tracked windows and writes them back to disk. New and opened
 * documents both pass through `adopt`, which wraps the document in a window, lists it and wires
 * its signals. `windowForPath` compares canonical paths and is asked both before a file is read
 * and before one is written to a new place, so that two windows do not end up on one file. Windows
 * delete themselves on closing; the list therefore holds QPointers and shrinks from the destroyed
 * signal. The recent list lives in QSettings and is read afresh, edited and written back on a
 * change.
 */
#include "BrelvoMac/DocumentController.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMessageBox>
#include <QScreen>
#include <QSettings>

#include "BrelvoMac/CarouselProjectDocument.h"
#include "BrelvoMac/NativeWorkspaceView.h"
#include "BrelvoMac/ProjectFileDialogs.h"
#include "BrelvoMac/SupportSnapshotPublisher.h"
#include "BrelvoMac/WindowPlacement.h"
#include "BrelvoMac/WorkspaceAlertDialogs.h"

namespace {

// Not an owner: the first controller made registers itself and clears the pointer when it goes; a
// later instance leaves it alone.
DocumentController* g_shared = nullptr;

QSettings applicationSettings()
{
    return QSettings(QStringLiteral("Brelvo"), QStringLiteral("Brelvo"));
}

// `canonicalFilePath` resolves links but is empty for a path that does not exist, so a destination
// not yet written falls back to its absolute path and can still be compared.
QString canonicalPath(const QString& path)
{
    const QFileInfo info(path);
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? info.absoluteFilePath() : canonical;
}

void showError(QWidget* parent, const QString& title, const QString& description)
{
    QMessageBox alert(QMessageBox::Warning, title, title, QMessageBox::Ok, parent);
    // Titles may contain file names; plain text shows a name such as a<b>c literally instead of as
    // markup.
    alert.setTextFormat(Qt::PlainText);
    alert.setInformativeText(description);
    if (parent)
        alert.setWindowModality(Qt::WindowModal);
    WorkspaceAlertDialogs::focusDefaultButton(alert);
    alert.exec();
}

} // namespace

DocumentController::DocumentController(QObject* parent)
    : QObject(parent)
{
    if (!g_shared)
        g_shared = this;
}

DocumentController::~DocumentController()
{
    for (const QPointer<NativeWorkspaceView>& window : std::as_const(m_windows))
        delete window.data();
    if (g_shared == this)
        g_shared = nullptr;
}

DocumentController* DocumentController::shared()
{
    return g_shared;
}

QList<NativeWorkspaceView*> DocumentController::windows() const
{
    QList<NativeWorkspaceView*> result;
    // An entry can already be null here if its window has gone.
    for (const QPointer<NativeWorkspaceView>& window : m_windows) {
        if (window)
            result.append(window.data());
    }
    return result;
}

NativeWorkspaceView* DocumentController::activeWindow() const
{
    const QList<NativeWorkspaceView*> open = windows();
    for (NativeWorkspaceView* window : open) {
        if (window->isActiveWindow())
            return window;
    }
    // No window reports itself active while another application has the focus; the last one
    // activated then answers, and failing that the one adopted most recently.
    if (m_lastActive && open.contains(m_lastActive.data()))
        return m_lastActive.data();
    return open.isEmpty() ? nullptr : open.constLast();
}

NativeWorkspaceView* DocumentController::newDocument(bool display)
{
    auto document = std::make_unique<CarouselProjectDocument>();
    // Counted up before use, so the first untitled document gets 1; a closed document's number is
    // not given out again.
    document->setUntitledNumber(++m_untitledCount);
    return adopt(std::move(document), display);
}

Expected<NativeWorkspaceView*, ProjectDocumentError>
DocumentController::openDocument(const QString& path, bool display)
{
    // An open document is returned without reading its file again, so unsaved edits stay. With
    // `display` false its window is neither shown nor raised.
    if (NativeWorkspaceView* existing = windowForPath(path)) {
        if (display) {
            existing->show();
            existing->raise();
            existing->activateWindow();
        }
        // Noted under the path the document holds, which can differ from the one asked for, for
        // example when that one was a link.
        noteRecentDocument(existing->document().filePath());
        return existing;
    }
    auto document = CarouselProjectDocument::read(path);
    if (!document) {
        if (forgetsRecentDocumentAfter(document.error()))
            forgetRecentDocument(path);
        return Unexpected(document.error());
    }
    // Taken before the move: `adopt` receives the document, and the local result then holds an
    // empty pointer.
    const QString filePath = (*document)->filePath();
    NativeWorkspaceView* window = adopt(std::move(document).value(), display);
    noteRecentDocument(filePath);
    return window;
}

// Turns the error into an alert and a null result. The call for read warnings is also made when
// the path was already open in a window.
NativeWorkspaceView* DocumentController::openDocumentShowingErrors(const QString& path,
                                                                   QWidget* alertParent)
{
    auto opened = openDocument(path);
    if (!opened) {
        showError(alertParent,
                  tr("The document “%1” could not be opened.").arg(QFileInfo(path).fileName()),
                  opened.error().description());
        return nullptr;
    }
    (*opened)->presentReadWarnings();
    return *opened;
}

NativeWorkspaceView* DocumentController::windowForPath(const QString& path) const
{
    const QString wanted = canonicalPath(path);
    for (NativeWorkspaceView* window : windows()) {
        const QString filePath = window->document().filePath();
        // Untitled documents have no path and are passed over before the comparison.
        if (!filePath.isEmpty() && canonicalPath(filePath) == wanted)
            return window;
    }
    return nullptr;
}

// A direct save writes to the document's present path, together with the selected slide's id, and
// leaves the recent list as it is.
bool DocumentController::saveDocument(NativeWorkspaceView& window)
{
    CarouselProjectDocument& document = window.document();
    if (document.isUntitled() || document.isFlatFile())
        return saveDocumentAs(window);
    const auto saved =
        document.saveTo(document.filePath(), window.state().resolvedSelectedSlideId());
    if (!saved) {
        showError(&window, tr("The document “%1” could not be saved.").arg(document.displayName()),
                  saved.error().description());
        return false;
    }
    return true;
}

bool DocumentController::saveDocumentAs(NativeWorkspaceView& window)
{
    CarouselProjectDocument& document = window.document();
    QString suggested = document.isUntitled() ? document.project().title : document.displayName();
    // Suggests the document's own folder: with the display name "Talk", a file in /work is offered
    // as /work/Talk.
    if (!document.isUntitled())
        suggested = QFileInfo(document.filePath()).dir().filePath(document.displayName());
    const auto destination = ProjectFileDialogs::choosePackageDestination(
        &window, tr("Save Project"), tr("Choose a name and a folder for the project."), suggested);
    // A cancelled dialog returns false without an alert, so callers see the same value as for a
    // failed save.
    if (!destination)
        return false;
    // Another window showing the destination would silently lose its file.
    NativeWorkspaceView* other = windowForPath(*destination);
    // The same window is let through, so saving a document over its own file is allowed.
    if (other && other != &window) {
        showError(&window, tr("The document could not be saved."),
                  tr("“%1” is open in another window. Close it first or choose another name.")
                      .arg(QFileInfo(*destination).fileName()));
        return false;
    }
    const auto saved = document.saveTo(*destination, window.state().resolvedSelectedSlideId());
    if (!saved) {
        showError(&window, tr("The document “%1” could not be saved.").arg(document.displayName()),
                  saved.error().description());
        return false;
    }
    noteRecentDocument(document.filePath());
    return true;
}

QStringList DocumentController::recentDocuments() const
{
    return applicationSettings().value(kRecentDocumentsKey).toStringList();
}

void DocumentController::noteRecentDocument(const QString& path)
{
    if (path.isEmpty())
        return;
    const QString absolute = QFileInfo(path).absoluteFilePath();
    QStringList recent = recentDocuments();
    // Removing before prepending moves a known path to the front instead of listing it twice. With
    // ten entries stored, an eleventh path pushes out the oldest.
    recent.removeAll(absolute);
    recent.prepend(absolute);
    while (recent.size() > kMaximumRecentDocuments)
        recent.removeLast();
    applicationSettings().setValue(kRecentDocumentsKey, recent);
    emit recentDocumentsChanged();
}

void DocumentController::forgetRecentDocument(const QString& path)
{
    QStringList recent = recentDocuments();
    // Nothing matched: the settings are not rewritten and listeners get no signal.
    if (recent.removeAll(QFileInfo(path).absoluteFilePath()) == 0)
        return;
    applicationSettings().setValue(kRecentDocumentsKey, recent);
    emit recentDocumentsChanged();
}

// An error that carries no storage error keeps the entry too.
bool DocumentController::forgetsRecentDocumentAfter(const ProjectDocumentError& error)
{
    return error.storageError &&
           error.storageError->reason == ProjectStorageError::Reason::fileNotFound;
}

void DocumentController::clearRecentDocuments()
{
    applicationSettings().remove(kRecentDocumentsKey);
    emit recentDocumentsChanged();
}

bool DocumentController::closeAllWindows()
{
    // `windows()` returns a separate list, so the loop does not depend on `m_windows` while
    // windows close. It stops at the first refusal; windows closed before that stay closed.
    for (NativeWorkspaceView* window : windows()) {
        if (!window->close())
            return false;
    }
    return true;
}

void DocumentController::placeNewWindow(NativeWorkspaceView* window) const
{
    // The first window at its default size fitted to its screen; further ones cascade from the
    // active one, inside its screen.
    NativeWorkspaceView* anchor = nullptr;
    // The first visible window becomes the anchor and gives way only to the last active one. With
    // A, B and C visible and B last active, A is taken, B replaces it and C is passed over. The
    // new window is already listed, hence the test against itself.
    for (NativeWorkspaceView* other : windows()) {
        if (other != window && other->isVisible() && (!anchor || other == m_lastActive))
            anchor = other;
    }
    const QScreen* screen =
        anchor && anchor->screen() ? anchor->screen() : QGuiApplication::primaryScreen();
    // Without a screen there is no area to fit into; the window keeps the geometry it has.
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    const QRect fitted = WindowPlacement::fitted(
        QSize(NativeWorkspaceView::kDefaultWidth, NativeWorkspaceView::kDefaultHeight),
        window->minimumSizeHint(), area);
    window->setGeometry(anchor ? WindowPlacement::cascaded(anchor->geometry(), fitted.size(), area)
                               : fitted);
}

NativeWorkspaceView* DocumentController::adopt(std::unique_ptr<CarouselProjectDocument> document,
                                               bool display)
{
    auto* window = new NativeWorkspaceView(std::move(document), this);
    window->setAttribute(Qt::WA_DeleteOnClose);
    new SupportSnapshotPublisher(window, &window->document());
    m_windows.append(window);
    // Qt clears QPointers before it emits `destroyed`, so the entry is found by being null and not
    // by its address.
    connect(window, &QObject::destroyed, this, [this] {
        m_windows.removeIf([](const QPointer<NativeWorkspaceView>& w) { return w.isNull(); });
        emit windowsChanged();
    });
    connect(window, &NativeWorkspaceView::activated, this,
            [this, window] { m_lastActive = window; });
    if (display) {
        // Placed before it is shown and before `m_lastActive` changes below, because the placement
        // cascades from the window that was active until now.
        placeNewWindow(window);
        window->show();
        window->raise();
        window->activateWindow();
    }
    // Holds for a window that is not displayed as well, so `activeWindow` can return it.
    m_lastActive = window;
    emit windowsChanged();
    return window;
}
