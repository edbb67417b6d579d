#pragma once

#include <QColorDialog>
#include <QObject>
#include <QPointer>

#include <functional>

class QToolButton;
class UndoManager;

// Shows `color` in a colour well button as a rounded swatch.
void showColorWellSwatch(QToolButton* well, const QColor& color);
// A colour well button named after the colour it sets.
QToolButton* makeColorWell(const QString& title, QWidget* parent);

// The colour dialog of a well: one non-native dialog without alpha at a time, every colour
// picked in it reported as it changes, and, with an undo manager, one undo group from opening
// to closing.
class ColorWellSession : public QObject
{
public:
    explicit ColorWellSession(QWidget* owner);
    ~ColorWellSession() override;

    // Opens the dialog, or raises the one already open (the callbacks then stay those of the
    // open session). `finished` runs inside the undo group, before it closes.
    void open(const QColor& initial, const QString& title, UndoManager* undoManager,
              std::function<void(const QColor&)> picked, std::function<void(bool)> finished);
    QColorDialog* dialog() const { return m_dialog; }

private:
    void end();

    QWidget* m_owner;
    QPointer<QColorDialog> m_dialog;
    UndoManager* m_undoManager = nullptr;
    bool m_grouping = false;
};
