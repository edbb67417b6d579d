#pragma once

#include <QObject>
#include <QString>
#include <QTimer>

#include <memory>
#include <optional>

class QThread;

// Checks a chosen soundtrack file on a thread of its own (WorkspaceSlideCommands::
// soundtrackFileProblem, which decodes the whole file), so a long file does not hold the window.
// The check starts at once; its progress and its end arrive on this object's thread.
class SoundtrackFileCheck : public QObject
{
    Q_OBJECT

public:
    explicit SoundtrackFileCheck(const QString& path, QObject* parent = nullptr);
    // Stops the check and waits for its thread, which notices within a few frames.
    ~SoundtrackFileCheck() override;

    QString path() const { return m_path; }
    // Asks the check to stop; `finished` then reports it cancelled.
    void cancel();

signals:
    // The share of the file checked, from 0 to 1, at most ten times a second.
    void progressed(double fraction);
    // Why the file cannot be the soundtrack, or nothing when it can; `cancelled` when it was
    // stopped first, and then `problem` means nothing.
    void finished(const std::optional<QString>& problem, bool cancelled);

private:
    struct Shared;

    void deliver();

    QString m_path;
    std::shared_ptr<Shared> m_shared;
    QThread* m_thread = nullptr;
    QTimer m_poll;
    int m_reported = -1;
};
