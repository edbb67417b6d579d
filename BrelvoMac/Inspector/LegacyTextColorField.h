#pragma once

#include <QColorDialog>
#include <QWidget>

class ColorWellSession;
class QLabel;
class QLineEdit;
class QToolButton;
class UndoManager;

// A colour stored as hex text: a colour well and a text field over the same text. Typing
// stores the text as typed; the well's dialog stores "#RRGGBB". A dialog session, from opening
// to closing, is one undo step when an undo manager is set.
class LegacyTextColorField : public QWidget
{
    Q_OBJECT

public:
    LegacyTextColorField(const QString& title, QWidget* parent = nullptr);
    ~LegacyTextColorField() override;

    // Refresh; writes nothing and keeps what the user is typing.
    void setColorHex(const QString& colorHex, const QString& fallbackHex);
    void setTitle(const QString& title);
    void setUndoManager(UndoManager* undoManager) { m_undoManager = undoManager; }

    QString colorHex() const { return m_colorHex; }
    QColor wellColor() const;
    QLineEdit* textField() const { return m_text; }
    QToolButton* well() const { return m_well; }
    // The open dialog of the well, if any.
    QColorDialog* colorDialog() const;
    // As if the user chose the colour in the well's dialog.
    void chooseColor(const QColor& color);
    void openColorDialog();

signals:
    void colorHexEdited(const QString& colorHex);

private:
    void write(const QString& colorHex);
    void updateWell();

    QLabel* m_title = nullptr;
    QToolButton* m_well = nullptr;
    QLineEdit* m_text = nullptr;
    ColorWellSession* m_session = nullptr;
    QString m_colorHex;
    QString m_fallbackHex;
    UndoManager* m_undoManager = nullptr;
};
