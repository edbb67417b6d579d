#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <memory>

#include "model/Expected.h"
#include "model/ProjectPackageDocument.h"

class CarouselProjectDocument;
class NativeWorkspaceView;
class QWidget;

// Opens, tracks and saves the document windows of the application, and keeps the list of
// recently opened projects in the settings.
class DocumentController : public QObject
{
    Q_OBJECT

public:
    static constexpr int kMaximumRecentDocuments = 10;
    static inline const QString kRecentDocumentsKey = QStringLiteral("recentDocuments");

    explicit DocumentController(QObject* parent = nullptr);
    ~DocumentController() override;

    // The one controller of the running application; absent before it is made.
    static DocumentController* shared();

    QList<NativeWorkspaceView*> windows() const;
    bool hasDocuments() const { return !windows().isEmpty(); }
    // The document window that has the focus, else the last one activated.
    NativeWorkspaceView* activeWindow() const;

    // A window for a new, untitled project; shown unless told otherwise.
    NativeWorkspaceView* newDocument(bool display = true);
    // Reads the project and opens it in a window, or brings up the window that already shows
    // it; a success is noted as a recent document.
    Expected<NativeWorkspaceView*, ProjectDocumentError> openDocument(const QString& path,
                                                                      bool display = true);
    // The same, with a failure shown in an alert.
    NativeWorkspaceView* openDocumentShowingErrors(const QString& path, QWidget* alertParent);
    NativeWorkspaceView* windowForPath(const QString& path) const;

    // Save writes back where the document came from; an untitled document, or one read from a
    // flat JSON file, asks for a package first. Both report failures in an alert and return
    // whether the document was written.
    bool saveDocument(NativeWorkspaceView& window);
    bool saveDocumentAs(NativeWorkspaceView& window);

    // Most recent first; entries that no longer exist are kept until opening them fails.
    QStringList recentDocuments() const;
    void noteRecentDocument(const QString& path);
    void forgetRecentDocument(const QString& path);
    // A project that is not there any more leaves the recent list; one that exists but cannot
    // be read stays, so the user can fix it.
    static bool forgetsRecentDocumentAfter(const ProjectDocumentError& error);
    void clearRecentDocuments();

    // Offers to save every modified document; false when the user cancelled.
    bool closeAllWindows();

signals:
    void recentDocumentsChanged();
    void windowsChanged();

private:
    NativeWorkspaceView* adopt(std::unique_ptr<CarouselProjectDocument> document, bool display);
    void placeNewWindow(NativeWorkspaceView* window) const;

    QList<QPointer<NativeWorkspaceView>> m_windows;
    QPointer<NativeWorkspaceView> m_lastActive;
    int m_untitledCount = 0;
};
