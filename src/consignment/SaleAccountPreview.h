#pragma once
// The on-screen preview of a computed consignment account: the lines the
// window's preview list shows, in a fixed-width font.

#include "consignment/SaleAccount.h"

#include <QString>
#include <QStringList>

// The preview's first lines: the addressee, a blank line, the account's
// number, date and transport reference from the list row, a blank line.
QStringList PreviewHeadingLines(const PreviewAddressee& addressee, const QStringList& accountRow);

// The addressee lines, the account heading from the list row (six columns),
// one line per sale line, the totals and "ESC per tornare....".
QStringList SaleAccountPreviewLines(const PreviewAddressee& addressee,
                                    const QStringList& accountRow, const SaleAccount& account,
                                    const SaleAccountOptions& rates);
