#include "editor/EntryRules.h"

#include "core/Globals.h"
#include "core/Money.h"
#include "core/Numbers.h"
#include "core/Settings.h"
#include "platform/Dialogs.h"
#include "platform/Vb.h"
#include "store/IssuedDocuments.h"
#include "store/SaleNumbers.h"

#include <QDate>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>

namespace {

const Hook<int(const QString&)>& excludedCheck() {
    return ProgramState<EntryRuleHooks>().excludedCodeCheck;
}

// The codes of flagged customers the agent has been told about.
QSet<QString>& flaggedCustomersTold() {
    struct Told {
        QSet<QString> codes;
    };
    return ProgramState<Told>().codes;
}

bool sameText(const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// Whether a registry holds an entry whose field, trimmed, is the text
// (case ignored). A registry with no entries is not kept, and knows every
// text.
bool inRegistry(const TextTable& registry, int field, const QString& text) {
    if (registry.rowCount() == 0 || registry.fieldCount() < field) return true;
    for (int r = 1; r <= registry.rowCount(); ++r)
        if (sameText(registry.at(field, r).trimmed(), text)) return true;
    return false;
}

// A customer code or supplier missing from its registry is sold to all the
// same (the agent may add it later), but the documents of the day will not
// find it: the agent hears it at its first line, once while the program
// runs.
void tellUnknownParties(const EntryBoxes& b, QStringList& notices) {
    struct Told {
        QSet<QString> customers, suppliers;
    };
    Told& told = ProgramState<Told>();
    const QString& nl = Vals().NewLine;
    const QString code = b[box::CustomerCode].trimmed();
    if (!inRegistry(Data().Customers, CustomerField::Code, code) &&
        !told.customers.contains(code.toUpper())) {
        told.customers.insert(code.toUpper());
        notices << b[box::CustomerName].trimmed() + nl + QStringLiteral("codice ") + code +
                       QStringLiteral(": non è nell'anagrafica clienti. La vendita viene "
                                      "registrata, ma le fatture non troveranno il cliente "
                                      "finché non viene aggiunto all'anagrafica...");
    }
    const QString supplier = b[box::Supplier].trimmed();
    if (!inRegistry(Data().Suppliers, SupplierField::Name1, supplier) &&
        !told.suppliers.contains(supplier.toUpper())) {
        told.suppliers.insert(supplier.toUpper());
        notices << supplier + nl +
                       QStringLiteral("non è nell'anagrafica fornitori (provvigione 0). La "
                                      "vendita viene registrata, ma i conti vendita non "
                                      "troveranno il fornitore finché non viene aggiunto "
                                      "all'anagrafica...");
    }
}

// The value of a box, read as the documents will read the field: false when
// the text is not a number.
bool valueOf(const QString& text, double* v) {
    return ReadSaleNumber(text, v);
}

// The value, or 0 when the text is not a number.
double valueOr0(const QString& text) {
    double v = 0;
    return valueOf(text, &v) ? v : 0.0;
}

QString fixed2(double v) {
    return plat::Format(v, QStringLiteral("#0.00"));
}

// Empties a lookup box that holds the not-found marker; true when it did.
bool refuseNotFound(QString& boxText) {
    if (!IsNotFoundText(boxText)) return false;
    boxText.clear();
    return true;
}

// The rule of the boxes that must hold at least `minLength` characters
// (trimmed) and must not hold the not-found marker: a box that breaks it is
// emptied; false then.
bool keepsMinimum(QString& boxText, int minLength) {
    const QString t = boxText.trimmed();
    if (t.size() < minLength || IsNotFoundText(t)) {
        boxText.clear();
        return false;
    }
    return true;
}

// Fishing gear and size: a text holding "non specificato" becomes exactly
// that; an empty (or not-found) text fails.
bool codeListBox(QString& boxText) {
    if (refuseNotFound(boxText)) return false;
    const QString t = boxText.trimmed();
    if (t.contains(Vals().UnspecifiedText, Qt::CaseInsensitive)) boxText = Vals().UnspecifiedText;
    return !t.isEmpty();
}

// A number box: a plain number is written as every reader reads it
// (PlainNumberText); false for a text with digits that is no plain number
// (it would read two ways). A text without digits is left to the box's own
// rule.
bool plainNumberBox(QString& boxText) {
    if (const std::optional<QString> plain = PlainNumberText(boxText)) {
        boxText = *plain;
        return true;
    }
    return std::none_of(boxText.cbegin(), boxText.cend(), [](QChar c) { return c.isDigit(); });
}

bool filledBox(QString& boxText) {
    if (refuseNotFound(boxText)) return false;
    return !boxText.trimmed().isEmpty();
}

} // namespace

std::optional<QString> PlainNumberText(const QString& text) {
    return SaleNumberText(text);
}

QString AmbiguousNumberText(const QString& text) {
    const QString dec = QString(plat::SystemDecimalChar());
    return QStringLiteral("Il numero \"") + text.trimmed() +
           QStringLiteral("\" si può leggere in più modi: scriverlo senza separatore delle "
                          "migliaia, con un solo separatore dei decimali (per esempio 1234") +
           dec + QStringLiteral("5).") + Vals().NewLine +
           QStringLiteral("Lettere e unità di misura (\"12 kg\", \"1e3\") non sono numeri: la "
                          "riga non è stata scritta.");
}

bool IsNotFoundText(const QString& text) {
    return text.trimmed().compare(kNotFoundText, Qt::CaseInsensitive) == 0;
}

QString PlainNumber(double value) {
    return plat::Format(value, QString());
}

void SetEntryRuleHooks(EntryRuleHooks hooks) {
    ProgramState<EntryRuleHooks>() = std::move(hooks);
}

int IsExcludedCustomerCode(const QString& code) {
    if (excludedCheck()) return excludedCheck()(code);
    const QString wanted = code.trimmed();
    for (const QString& listed : Data().ExcludedCodes) {
        const QString c = listed.trimmed();
        if (!c.isEmpty() && sameText(c, wanted)) return 999;
    }
    return 0;
}

bool IsDateText(const QString& text) {
    const QString t = text.trimmed();
    static const QRegularExpression dmy(
        QStringLiteral("^(\\d{1,2})([/\\-.])(\\d{1,2})\\2(\\d{2}|\\d{4})$"));
    static const QRegularExpression ymd(QStringLiteral("^(\\d{4})-(\\d{1,2})-(\\d{1,2})$"));
    QRegularExpressionMatch m = ymd.match(t);
    if (m.hasMatch())
        return QDate(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt()).isValid();
    m = dmy.match(t);
    if (!m.hasMatch()) return false;
    int year = m.captured(4).toInt();
    if (m.captured(4).size() == 2) year += year < 30 ? 2000 : 1900;
    return QDate(year, m.captured(3).toInt(), m.captured(1).toInt()).isValid();
}

bool IsCasePrice(const QString& price) {
    return !price.isEmpty() && (price.endsWith(u'c') || price.endsWith(u'C'));
}

QString SupplierCommission(const QString& name) {
    const QString wanted = name.trimmed();
    const TextTable& s = Data().Suppliers;
    if (s.fieldCount() >= SupplierField::Commission) {
        for (int r = 1; r <= s.rowCount(); ++r) {
            if (sameText(s(SupplierField::Name1, r).trimmed(), wanted))
                return CommaToPointIfPoint(s(SupplierField::Commission, r)).trimmed();
        }
    }
    return QStringLiteral("0");
}

short ValidateEntry(EntryBoxes& b, const QString& mode, int* faultBox, QString* message,
                    bool zeroPackagesAgreed) {
    using namespace box;
    // Every way out that refuses the line names the box at fault.
    auto at = [faultBox](int k, short result) {
        if (faultBox) *faultBox = k;
        return result;
    };
    auto fail = [&at](int k) { return at(k, kEntryInvalid); };
    // A failure with a message of its own: shown here, or handed to the
    // caller, who shows it in place of its own.
    auto told = [&fail, message](const QString& text, int style, int k) {
        if (message)
            *message = text;
        else
            plat::MsgBox(text, style);
        return fail(k);
    };
    if (faultBox) *faultBox = -1;
    if (message) message->clear();
    // Excluded customer: the code is compared without blanks around it.
    if (IsExcludedCustomerCode(b[CustomerCode].trimmed()) == 999) {
        const QString text = b[CustomerName] + Vals().NewLine + QStringLiteral("è escluso...");
        if (message)
            *message = text;
        else
            plat::MsgBox(text, plat::vbExclamation);
        return at(CustomerCode, kEntryRefused);
    }

    // Supplier: not the placeholder, at least five characters.
    const QString supplier = b[Supplier].trimmed();
    if (sameText(supplier, Vals().PlaceholderRowText) || !keepsMinimum(b[Supplier], 5)) {
        b[Supplier].clear();
        return fail(Supplier);
    }
    b[Commission] = ToSystemDecimal(SupplierCommission(supplier));

    if (!keepsMinimum(b[CustomerName], 5)) return fail(CustomerName);
    if (!keepsMinimum(b[CustomerCode], 5)) return fail(CustomerCode);
    if (!keepsMinimum(b[Species], 3)) return fail(Species);
    if (!keepsMinimum(b[Zone], 5)) return fail(Zone);

    // Weight above zero, in the one form every document reads alike.
    if (!plainNumberBox(b[Weight]))
        return told(AmbiguousNumberText(b[Weight]), plat::vbExclamation, Weight);
    double weight = 0;
    if (!valueOf(b[Weight], &weight) || !(weight > 0)) return fail(Weight);

    // Price: a price per package keeps its text; any other is written "#0.00".
    QString price = b[Price].trimmed();
    const bool casePrice = IsCasePrice(price);
    if (casePrice) {
        price.chop(1);
    }
    if (!plainNumberBox(price)) return told(AmbiguousNumberText(price), plat::vbExclamation, Price);
    if (casePrice && PlainNumberText(price)) b[Price] = price + b[Price].trimmed().right(1);
    double priceValue = 0;
    const bool priceIsNumber = valueOf(price, &priceValue);
    if (!IsCasePrice(b[Price].trimmed()) && priceIsNumber) b[Price] = fixed2(priceValue);
    if (!priceIsNumber || priceValue == 0) {
        return told(QStringLiteral("manca il prezzo..."), plat::vbExclamation, Price);
    }

    // VAT rate between 0 and 100, written plain.
    double vat = 0;
    if (!valueOf(b[Vat], &vat)) return fail(Vat);
    b[Vat] = PlainNumber(vat);
    if (vat < 0 || vat > 100) return fail(Vat);

    // Packages: a whole number; zero asks, below zero fails.
    if (!plainNumberBox(b[Packages]))
        return told(AmbiguousNumberText(b[Packages]), plat::vbExclamation, Packages);
    double packages = 0;
    if (valueOf(b[Packages], &packages)) b[Packages] = plat::Format(packages, QStringLiteral("#"));
    const double leadingPackages = valueOr0(b[Packages]);
    if (leadingPackages < 0) {
        b[Packages] = QStringLiteral("1");
        return fail(Packages);
    }
    if (leadingPackages == 0 && !zeroPackagesAgreed) {
        const int answer =
            plat::MsgBox(QStringLiteral("il numero di colli è pari a 0...ok per continuare"),
                         plat::vbOKCancel + plat::vbExclamation);
        if (answer == plat::vbCancel) return at(Packages, kEntryRefused);
    }
    if (leadingPackages == 0) b[Packages] = QStringLiteral("0");

    // Consignment data, completed.
    if (plat::Val(b[AccountNumber]) <= 0)
        b[AccountNumber] = QString::number(NotNumberedMarkOf(IssuedKind::ConsignmentAccount));
    if (!IsDateText(b[AccountDate])) b[AccountDate] = QStringLiteral("-");
    if (!plainNumberBox(b[AdvanceExpenses]))
        return told(AmbiguousNumberText(b[AdvanceExpenses]), plat::vbExclamation, AdvanceExpenses);
    if (!b[AdvanceExpenses].isEmpty() && valueOr0(b[AdvanceExpenses]) <= 0)
        b[AdvanceExpenses] = QStringLiteral("0");

    if (b[Fao].trimmed().size() < 3) {
        return told(QStringLiteral("codice Alfa non valido..."), plat::vbExclamation, Fao);
    }
    if (!keepsMinimum(b[Origin], 5)) return fail(Origin);
    if (b[Lot].trimmed().isEmpty()) return fail(Lot);
    if (b[LatinName].trimmed().size() < 3) return fail(LatinName);
    if (b[Family].trimmed().isEmpty()) return fail(Family);
    if (b[CommonName].trimmed().isEmpty()) return fail(CommonName);
    if (!codeListBox(b[FishingGear])) return fail(FishingGear);
    if (!codeListBox(b[Size])) return fail(Size);
    if (!filledBox(b[PhysicalState])) return fail(PhysicalState);
    if (!filledBox(b[Processing])) return fail(Processing);
    if (!filledBox(b[Presentation])) return fail(Presentation);

    // The comment made of species, presentation and processing.
    if (mode != QStringLiteral("MOD") && Settings().CopyCustomNameToComment == kTrue) {
        const QString species = b[Species].trimmed();
        QString comment;
        if (!sameText(species, b[CommonName].trimmed())) comment += species + QStringLiteral(", ");
        const QString& presentation = b[Presentation];
        if (presentation.startsWith(QStringLiteral("OTH"), Qt::CaseInsensitive) &&
            !presentation.contains(QStringLiteral("Altro"), Qt::CaseInsensitive))
            comment += plat::Mid(presentation, 5).trimmed() + QStringLiteral(", ");
        comment += plat::Mid(b[Processing], 5).trimmed();
        b[Comment] = comment;
    }
    if (b[Comment].size() > 250) {
        return told(QStringLiteral("Il campo commento supera i 250 caratteri..."), plat::vbOKOnly,
                    Comment);
    }
    if (!filledBox(b[FirstLanding])) return fail(FirstLanding);
    return kEntryValid;
}

bool ZeroPackagesCancelled(short result, int faultBox) {
    // The question is the one refusal at the packages box with that result.
    return result == kEntryRefused && faultBox == box::Packages;
}

QStringList StoredLineNotices(const EntryBoxes& b) {
    QStringList notices;
    // A customer excluded by its own record is sold to, but its sales stay
    // out of the usual invoice run: the agent hears it at its first line.
    const QString code = b[box::CustomerCode].trimmed();
    if (IsExcludedCustomerCode(code) == 1 && !flaggedCustomersTold().contains(code.toUpper())) {
        flaggedCustomersTold().insert(code.toUpper());
        notices << b[box::CustomerName] + Vals().NewLine +
                       QStringLiteral("è escluso: la vendita viene registrata, ma va fatturata "
                                      "a parte con \"Solo gli Esclusi\"...");
    }
    tellUnknownParties(b, notices);
    return notices;
}

void ConvertCasePrice(EntryBoxes& b) {
    using namespace box;
    const QString price = b[Price];
    if (!IsCasePrice(price)) return;
    const double packagePrice = valueOr0(price.left(price.size() - 1).trimmed());
    const double packages = valueOr0(b[Packages]);
    const double kilosOfOne = valueOr0(b[Weight]);
    b[Weight] = fixed2(packages * kilosOfOne);
    if (kilosOfOne != 0) b[Price] = fixed2(packagePrice / kilosOfOne);
}

std::optional<QString> PriceLine(const EntryBoxes& b) {
    using namespace box;
    const double weight = valueOr0(b[Weight]);
    const double rate = valueOr0(b[Vat]);
    const double packages = valueOr0(b[Packages]);
    QString t = b[Price].trimmed();
    const QString x = QStringLiteral("x"), eq = QStringLiteral("="),
                  iva = QStringLiteral(" + IVA "), is = QStringLiteral(" = ");
    // The amounts the documents will carry: the line rounded once to the
    // cent, its VAT rounded once on it.
    auto amounts = [&](Cents amount) {
        const Cents vat = amount.percent(rate);
        return fixed2(amount.euros()) + iva + fixed2(vat.euros()) + is +
               fixed2((amount + vat).euros());
    };
    if (IsCasePrice(t)) {
        t.chop(1);
        t = t.trimmed();
        if (weight * packages == 0) return std::nullopt;
        // The day book keeps the total weight and the price per kilo.
        EntryBoxes kept = b;
        ConvertCasePrice(kept);
        const double perKilo = valueOr0(kept[Price]);
        return t + x + PlainNumber(packages) + eq +
               amounts(LineAmount(valueOr0(kept[Weight]), perKilo)) + QStringLiteral(" (") +
               fixed2(perKilo) + QStringLiteral(" €/kg)");
    }
    return t + x + PlainNumber(WeightToTheGram(weight)) + eq +
           amounts(LineAmount(weight, valueOr0(t))) + QStringLiteral(" €/kg");
}

void FindSupplierAccountNumber(EntryBoxes& b) {
    const QString& supplier = b[box::Supplier];
    const TextTable& t = Data().DayBookTable;
    if (t.fieldCount() < DayField::AccountNumber) return;
    for (const TextRow& row : t.rows()) {
        const QString& account = row.at(DayField::AccountNumber - 1);
        if (sameText(row.at(DayField::Supplier - 1), supplier) && account != QStringLiteral("-")) {
            b[box::AccountNumber] = account;
            // The account's date and expenses are on every row of it, and the
            // account is read from its supplier's last row: a line that joins
            // it carries them too, or a reprint would lose what was typed.
            b[box::AccountDate] = row.value(DayField::AccountDate - 1);
            b[box::AdvanceExpenses] = row.value(DayField::AdvanceExpenses - 1);
            return;
        }
    }
    // The supplier's account of the day was printed and its lines have all
    // been deleted or moved since: a new line joins that account.
    if (const std::optional<qint32> printed =
            IssuedNumberOfParty(IssuedKind::ConsignmentAccount, supplier.trimmed(), Day().DayKey))
        b[box::AccountNumber] = QString::number(*printed);
}
