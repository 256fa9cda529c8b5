#pragma once
// What an account's paper shows besides its lines and totals: the firm's
// heading, the addressee, the place, the footer, the notes ticked for the
// print and the VAT rates its captions name. The composition of an account
// holds it and the register fingerprints it, so the layouts draw nothing
// that the register does not see; the layouts read it and their own fixed
// captions, never the settings, the firm or the addressee buffers.

#include "consignment/SaleAccount.h"
#include "consignment/SaleAccountPreview.h"
#include "core/PrintHelpers.h"
#include "store/IssuedDocuments.h"

#include <QString>
#include <QStringList>

#include <array>

struct AccountPaper {
    // The firm: its header lines (1 to 7 as the firm file has them), its
    // name, and the built-in letterhead when the firm's first line asks for
    // it (UsesBuiltInLetterhead).
    std::array<QString, 8> firmHeader{};
    QString firmName;
    bool builtInLetterhead = false;
    BuiltInLetterheadTexts letterhead;
    // The supplier as the registry has him.
    PreviewAddressee addressee;
    QString addresseeVatNumber;
    QString city;          // the place of the place-and-date line
    QString footer;        // the account footer
    QString approvalMark;  // the plain layout's mark; empty when not printed
    QString totalWeight;   // "Kg. Totali = ..." when ticked; empty otherwise
    QStringList legalNote; // the "Nota DDLL 331/93" lines when ticked
    // The rates the captions name and the expenses-percentage setting.
    SaleAccountOptions rates;

    // The texts as the fingerprint takes them, in a fixed order, each in
    // its part.
    void addTo(DocumentComposition& composition) const;
};

// The paper of an account to `addressee` as the settings and the firm give
// it now, with the total weight line (of `totalKg`) and the legal note when
// ticked, and the place `city`.
AccountPaper AccountPaperNow(const SupplierAddressee& addressee, const QString& city,
                             bool totalWeight, double totalKg, bool legalNote);
