#include "consignment/AccountPaper.h"

#include "consignment/AccountDrawing.h"
#include "core/Globals.h"
#include "core/Settings.h"
#include "core/TextHelpers.h"

QStringList AccountPaper::fingerprintTexts() const {
    QStringList texts;
    for (const QString& h : firmHeader)
        texts << h;
    texts << firmName;
    if (builtInLetterhead)
        texts << QStringLiteral("intestazione interna") << letterhead.name << letterhead.trade
              << letterhead.market << letterhead.phone << letterhead.taxNumber;
    texts << addressee.Name1 << addressee.Name2 << addressee.Street << addressee.Town
          << addresseeVatNumber << city << footer << approvalMark << totalWeight
          << legalNote.join(QLatin1Char('\n'))
          << QString::number(rates.VatRate1, 'g', 15) + QLatin1Char(';') +
                 QString::number(rates.VatRate2, 'g', 15) + QLatin1Char(';') +
                 QString::number(rates.VatRate3, 'g', 15)
          << (rates.ExpensesPercent ? QStringLiteral("spese in percentuale") : QString());
    return texts;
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
    if (totalWeight) p.totalWeight = TotalWeightText(totalKg);
    if (legalNote) p.legalNote = QStringList{LegalNoteLine1(), LegalNoteLine2()};
    p.rates = SaleAccountOptionsFromSettings();
    return p;
}
