/*
 * Draws colour wells and runs the dialog behind them. open() begins an undo group that stays open
 * while the dialog reports colours; the finished handler closes it through end(), or the
 * destructor does if the dialog is still open.
 */
#include "BrelvoMac/Inspector/ColorWellSession.h"

#include <QPainter>
#include <QPixmap>
#include <QToolButton>

#include "model/UndoManager.h"

QToolButton* makeColorWell(const QString& title, QWidget* parent)
{
    auto* well = new QToolButton(parent);
    well->setObjectName(QStringLiteral("colorWell"));
    well->setFixedSize(44, 24);
    well->setAccessibleName(title);
    return well;
}

void showColorWellSwatch(QToolButton* well, const QColor& color)
{
    // A refresh that shows the same colour keeps the icon, so the well does not repaint.
    const QString key = color.name(QColor::HexArgb) + u'/' +
                        well->palette().color(QPalette::Mid).name(QColor::HexArgb);
    // The border colour is part of the key, so a palette change redraws the swatch even for an
    // unchanged colour.
    if (!well->icon().isNull() && well->property("swatchKey").toString() == key)
        return;
    well->setProperty("swatchKey", key);
    QPixmap swatch(32, 14);
    swatch.fill(Qt::transparent);
    QPainter painter(&swatch);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(well->palette().color(QPalette::Mid), 1));
    painter.setBrush(color);
    // The half-pixel inset puts the 1-pixel outline on whole pixels: from 0.5 to 31.5 it covers
    // columns 0 to 31 of the 32.
    painter.drawRoundedRect(QRectF(0.5, 0.5, 31, 13), 3, 3);
    painter.end();
    well->setIcon(QIcon(swatch));
    well->setIconSize(swatch.size());
    well->setProperty("colorName", color.name(QColor::HexRgb));
}

ColorWellSession::ColorWellSession(QWidget* owner)
    : QObject(owner)
    , m_owner(owner)
{}

ColorWellSession::~ColorWellSession()
{
    // Disconnected first, so that neither callback runs during destruction; the undo group is
    // still closed below.
    if (m_dialog)
        m_dialog->disconnect(this);
    end();
}

void ColorWellSession::open(const QColor& initial, const QString& title, UndoManager* undoManager,
                            std::function<void(const QColor&)> picked,
                            std::function<void(bool)> finished)
{
    if (m_dialog) {
        m_dialog->raise();
        return;
    }
    auto* dialog = new QColorDialog(initial, m_owner);
    dialog->setOption(QColorDialog::DontUseNativeDialog);
    dialog->setOption(QColorDialog::ShowAlphaChannel, false);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowTitle(title);
    m_dialog = dialog;
    // Kept as a plain pointer, so the undo manager must outlive the open group.
    m_undoManager = undoManager;
    if (m_undoManager) {
        // The group opens before the signals are connected, so every reported colour falls inside
        // it.
        m_undoManager->beginUndoGrouping();
        m_grouping = true;
    }
    connect(dialog, &QColorDialog::currentColorChanged, this, std::move(picked));
    connect(dialog, &QDialog::finished, this,
            [this, dialog, finished = std::move(finished)](int result) {
                // The closed dialog is deleted later; a well clicked before then opens a new
                // session rather than raising the closed one.
                dialog->disconnect(this);
                m_dialog.clear();
                finished(result == QDialog::Accepted);
                end();
            });
    dialog->open();
}

void ColorWellSession::end()
{
    if (!m_grouping)
        return;
    // Cleared before the call, so a second end() cannot close a group twice.
    m_grouping = false;
    if (m_undoManager)
        m_undoManager->endUndoGrouping();
}
