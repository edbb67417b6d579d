#pragma once

#include <QSet>
#include <QString>

// The ids of a search sheet's imports under way and done: a result importing already is not
// started again, and one imported counts as in the library before the project says so.
class MediaImportTracker
{
public:
    // False when `id` is importing already.
    bool start(const QString& id)
    {
        if (m_importing.contains(id))
            return false;
        m_importing.insert(id);
        return true;
    }
    void finish(const QString& id, bool succeeded)
    {
        if (succeeded)
            m_imported.insert(id);
        m_importing.remove(id);
    }
    bool isImporting(const QString& id) const { return m_importing.contains(id); }
    bool wasImported(const QString& id) const { return m_imported.contains(id); }
    const QSet<QString>& importingIds() const { return m_importing; }

private:
    QSet<QString> m_importing;
    QSet<QString> m_imported;
};
