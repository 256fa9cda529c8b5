/*
 * Copies the firm, the addressee and the settings into one value, then feeds that value to a
 * document's composition. ComposeAccount fills it once for each account, and both the print job
 * and the fingerprint work from that copy, so a later settings change reaches neither. Choices
 * left unticked stay as empty texts.
 */
#include "consignment/AccountPaper.h"

#include "consignment/AccountDrawing.h"
#include "core/Globals.h"
#include "core/Settings.h"
#include "core/TextHelpers.h"

void AccountPaper::addTo(DocumentComposition& c) const {
    using P = DocumentPart;
    for (const QString& h : firmHeader)
        c.add(P::Firm, h);
    c.add(P::Firm, firmName);
    if (builtInLetterhead)
        c.add(P::Firm, {QStringLiteral("intestazione interna"), letterhead.name, letterhead.trade,
                        letterhead.market, letterhead.phone, letterhead.taxNumber});
    c.add(P::Party, {addressee.Name1, addressee.Name2});
    c.add(P::PartyAddress, {addressee.Street, addressee.Town});
    c.add(P::PartyVat, addresseeVatNumber);
    c.add(P::Place, city);
    c.add(P::Notes, footer);
    c.add(P::Firm, approvalMark);
    c.add(P::Totals, totalWeight);
    c.add(P::Notes, legalNote.join(QLatin1Char('\n')));
    // The separators keep the rates apart: 4, 10 and 22 give "4;10;22", where bare digits could
    // run together alike for different rates.
    c.add(P::Settings, QString::number(rates.VatRate1, 'g', 15) + QLatin1Char(';') +
                           QString::number(rates.VatRate2, 'g', 15) + QLatin1Char(';') +
                           QString::number(rates.VatRate3, 'g', 15));
    c.add(P::Charges, rates.ExpensesPercent ? QStringLiteral("spese in percentuale") : QString());
}

AccountPaper AccountPaperNow(const SupplierAddressee& addressee, const QString& city,
                             bool totalWeight, double totalKg, bool legalNote) {
    AccountPaper p;
    const FirmIdentity& firm = Firm();
    p.firmHeader = firm.FirmHeader;
    p.firmName = firm.FirmName;
    p.builtInLetterhead = UsesBuiltInLetterhead();
    if (p.builtInLetterhead) p.letterhead = FirmLetterheadTexts();
    p.addressee = addressee.lines;
    p.addresseeVatNumber = addressee.vatNumber;
    const SettingsRecord& s = Settings();
    p.city = city;
    p.footer = s.ConsignmentFooterText;
    if (s.PrintApprovalMark != 0) p.approvalMark = s.ApprovalMark;
    // totalKg matters only when the line is ticked; ComposedAccount::composition adds the weight
    // figure itself in either case.
    if (totalWeight) p.totalWeight = TotalWeightText(totalKg);
    if (legalNote) p.legalNote = QStringList{LegalNoteLine1(), LegalNoteLine2()};
    // Taken afresh from the settings: ComposeAccount sets ZeroVat on its own copy, so that choice
    // does not arrive here.
    p.rates = SaleAccountOptionsFromSettings();
    return p;
}
