#pragma once

#include <QFrame>

#include "model/PublicationCredit.h"

class QPushButton;

// One stored credit: its kind symbol, author, provider label, usage, licence and source link.
class CreditLibraryCard : public QFrame
{
    Q_OBJECT

public:
    CreditLibraryCard(const PublicationCredit& credit, bool isUsed, QWidget* parent = nullptr);

    const PublicationCredit& credit() const { return m_credit; }
    // The "Open source" link, or none when the credit has no usable web address.
    QPushButton* sourceLink() const { return m_sourceLink; }
    // The link's text colour on a card of that palette.
    static QColor linkColour(const QPalette& palette);

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void updateLinkColour();

    PublicationCredit m_credit;
    QPushButton* m_sourceLink = nullptr;
};
