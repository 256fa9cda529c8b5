/*
 * Prints the privacy letter for one customer, a run of customers or the suppliers chosen one by
 * one. Each run reads the text file first and stops if there is no text. For a letter that prints,
 * the text goes into lines() and the addressee into Current(), and PrintPrivacyLetter takes both
 * from there. These are shared state, so they must be filled before that call; the runs empty the
 * text again afterwards.
 */
#include "registries/Privacy.h"

#include "core/Files.h"
#include "core/Globals.h"
#include "core/PrintHelpers.h"
#include "core/Settings.h"
#include "core/TextHelpers.h"
#include "platform/Dialogs.h"
#include "platform/Paths.h"
#include "platform/Printers.h"
#include "platform/Vb.h"
#include "store/ListSink.h"
#include "store/RecordFields.h"
#include "store/RegistryFiles.h"

#include <algorithm>
#include <optional>

namespace {

const QString kLetterFont = QStringLiteral("Arial");
const QString kQuestionCaption = QStringLiteral("Stampa Documenti Privacy");

// Body lines start at 98 mm and go down 4 mm a line; on a further page they
// go on from kContinueTop.
constexpr double kBodyStep = 4;
constexpr double kContinueTop = 20;
constexpr double kBottomMargin = 10;

// The letter text shared by the functions here, built on first use, when its state reset is
// registered too. Its empty state is one empty line, not an empty list.
QStringList& lines() {
    static QStringList l = [] {
        registerStateReset([] { lines() = QStringList{QString()}; });
        return QStringList{QString()};
    }();
    return l;
}

void emptyLines() {
    lines() = QStringList{QString()};
}

// Shows a message box and also leaves the answer in Vals().MsgAnswer, besides returning it.
int ask(const QString& text, int style, const QString& title = QString()) {
    const int answer = plat::MsgBox(text, style, title);
    Vals().MsgAnswer = short(answer);
    return answer;
}

QString joined(const QStringList& parts) {
    return parts.join(Vals().NewLine);
}

// The first 40 characters of a list line and " ...".
QString linePreview(const ListSink& list, int position) {
    return plat::Left(list.item(position), 40) + QStringLiteral(" ...");
}

} // namespace

QStringList& PrivacyTextLines() {
    return lines();
}

// Gives the trimmed lines of the text file, or nothing when there is no text to print. A missing
// file is created with a placeholder line and opened in the editor, and the caller stops so that
// the user can complete it. The shared lines are not touched.
std::optional<QStringList> ReadPrivacyText() {
    const QString& path = Paths().PrivacyTextFilePath;
    if (!plat::FileExists(path)) {
        WriteRegistryFile(path, {QStringLiteral("Testo privacy....")});
        plat::MsgBox(QStringLiteral("Completare il file  ") + Vals().NewLine + path,
                     plat::vbExclamation);
        OpenWithEditor(nullptr, path);
        return std::nullopt;
    }
    QStringList read;
    if (!ReadRegistryLines(path, &read) || read.isEmpty()) return std::nullopt;
    for (QString& l : read)
        l = plat::Trim(l);
    return read;
}

// Replaces the shared lines only when the reading succeeds; on failure they keep their former
// text.
bool LoadPrivacyText() {
    std::optional<QStringList> read = ReadPrivacyText();
    if (!read) return false;
    lines() = std::move(*read);
    return true;
}

void PrintPrivacyLetter() {
    const CurrentRecords& a = Current();
    const QStringList& text = lines();
    plat::NameDocuments(plat::DocKind::Privacy, QString(), a.AddresseeName1);
    plat::Printer& p = plat::CurrentPrinter();
    InitPrinterPage();

    const float documentSize = float(Settings().DocumentFontSize);
    const bool twoNames = !plat::Trim(a.AddresseeName2).isEmpty();
    PrintTextAt(105, 55, a.AddresseeName1, kLetterFont, documentSize, 0);
    // A second name pushes the address down by 5: the street is at 60 and the town at 65 without
    // it, at 65 and 70 with it.
    double y = 60;
    if (twoNames) {
        PrintTextAt(105, y, a.AddresseeName2, kLetterFont, documentSize, 0);
        y += 5;
    }
    PrintTextAt(105, y, a.AddresseeStreet, kLetterFont, documentSize, 0);
    PrintTextAt(105, y + 5, a.AddresseeTown, kLetterFont, documentSize, 0);

    PrintTextAt(10, 80, text.value(0), kLetterFont, 10, 1);
    PrintTextAt(10, 90, QStringLiteral("Spett.le ") + a.AddresseeName1, kLetterFont, 10, 0);
    y = 98;
    for (int k = 1; k < text.size(); ++k) {
        // The break comes before a line that would reach into the bottom margin. With a page
        // height of 297 the limit is 287, so the first page takes 47 body lines, the last at 282,
        // and a further page takes 66.
        if (y + kBodyStep > p.ScaleHeight() - kBottomMargin) {
            p.NewPage();
            y = kContinueTop;
        }
        PrintTextAt(10, y, text[k], kLetterFont, 10, 0);
        y += kBodyStep;
    }
    p.Print();
    p.EndDoc();
}

void SetAddresseeFromCustomer(int row) {
    const TextTable& t = Data().Customers;
    CurrentRecords& a = Current();
    a.AddresseeName1 = t(CustomerField::Name, row);
    // Customers have no second name here; clearing it keeps one left by a supplier from being
    // printed.
    a.AddresseeName2.clear();
    a.AddresseeStreet = t(CustomerField::Street, row);
    a.AddresseeTown = t(CustomerField::PostcodeTown, row);
}

void SetAddresseeFromSupplier(int row) {
    const TextTable& t = Data().Suppliers;
    CurrentRecords& a = Current();
    a.AddresseeName1 = t(SupplierField::Name1, row);
    a.AddresseeName2 = t(SupplierField::Name2, row);
    a.AddresseeStreet = t(SupplierField::Street, row);
    a.AddresseeTown = t(SupplierField::PostcodeTown, row);
}

// Prints the letter for the customer selected in the list, after one confirmation. The text stays
// in a local until then, so a refusal changes neither the shared lines nor the addressee.
void PrintPrivacyForSelectedCustomer() {
    std::optional<QStringList> text = ReadPrivacyText();
    if (!text) return;
    ListSink& list = *Sinks().customers;
    const int selected = list.selected();
    const int rows = Data().Customers.rowCount();
    // The selection counts from 0 and is negative when there is none; the upper bound keeps
    // selected + 1 within the table's rows.
    if (selected < 0 || selected >= rows) {
        ask(QStringLiteral("selezionare un Cliente...."), plat::vbExclamation | plat::vbOKCancel);
        return;
    }
    const QString question =
        joined({QStringLiteral("OK stampare il documento per la privacy da inviare a: "), QString(),
                linePreview(list, selected), QString(),
                QStringLiteral("vedere il testo nel file privacy.txt")}) +
        Vals().NewLine;
    if (ask(question, plat::vbInformation | plat::vbOKCancel, kQuestionCaption) != plat::vbOK)
        return;
    lines() = std::move(*text);
    SetAddresseeFromCustomer(selected + 1);
    PrintPrivacyLetter();
    emptyLines();
    list.select(0);
}

void PrintPrivacyForCustomers() {
    std::optional<QStringList> text = ReadPrivacyText();
    if (!text) return;
    ListSink& list = *Sinks().customers;
    const int count = list.count();
    const bool noneSelected = list.selected() < 0;
    const int start = noneSelected ? 0 : list.selected();
    const QString first =
        joined({QStringLiteral(
                    "OK stampare i documenti per la privacy da inviare ai clienti a partire da: "),
                QString(), linePreview(list, start), QString(),
                QStringLiteral("vedere il testo nel file privacy.txt"),
                QStringLiteral("clienti presenti in lista:") + QString::number(count)});
    if (ask(first, plat::vbInformation | plat::vbOKCancel, kQuestionCaption) != plat::vbOK) return;

    // Cancel, like closing the box, prints nothing.
    const QString second =
        joined({kQuestionCaption, QString(),
                QStringLiteral("Si confermare ogni stampa (") + QString::number(count - start) +
                    QStringLiteral(" documenti)"),
                QStringLiteral("No per stampare solo quello selezionata"),
                QStringLiteral("Annulla per non stampare nulla")}) +
        Vals().NewLine;
    const int mode = ask(second, plat::vbInformation | plat::vbYesNoCancel);
    if (mode != plat::vbYes && mode != plat::vbNo) return;
    if (noneSelected) list.select(0);
    lines() = std::move(*text);

    const TextTable& customers = Data().Customers;
    const int rows = customers.rowCount();
    // The lesser of the two keeps the single letter within the table, so an empty table prints
    // nothing.
    const int last = mode == plat::vbNo ? std::min(start + 1, rows) : rows;
    int refusals = 0;
    for (int row = start + 1; row <= last; ++row) {
        // The letter's addressee is set only for a letter that prints.
        if (mode == plat::vbYes) {
            const QString confirm = joined(
                {QStringLiteral("OK per stampare:"), QString(), customers(CustomerField::Name, row),
                 customers(CustomerField::Street, row), customers(CustomerField::PostcodeTown, row),
                 QString(), QStringLiteral("(dopo 10 rifiuti chiede se continuare)")});
            if (ask(confirm, plat::vbExclamation | plat::vbOKCancel) != plat::vbOK) {
                ++refusals;
                // Counts refusals in a row, as a printed letter sets the count back to 0. The
                // question comes at exactly the tenth; if the user goes on, it does not return
                // until a letter has been printed and ten more are refused.
                if (refusals == 10 && ask(QStringLiteral("OK per interrompere la stampa..."),
                                          plat::vbInformation | plat::vbOKCancel) == plat::vbOK)
                    break;
                continue;
            }
            refusals = 0;
        }
        SetAddresseeFromCustomer(row);
        PrintPrivacyLetter();
    }
    emptyLines();
    list.select(0);
}

// Goes through all suppliers from the first, whatever is selected. Yes prints, No passes to the
// next and any other answer ends the run.
void PrintPrivacyForSuppliers() {
    std::optional<QStringList> text = ReadPrivacyText();
    if (!text) return;
    ListSink& list = *Sinks().suppliers;
    const TextTable& suppliers = Data().Suppliers;
    const int rows = suppliers.rowCount();
    bool printing = false;
    for (int row = 1; row <= rows; ++row) {
        // The list shows the supplier asked about; the letter's text, its
        // addressee and the printer are set only for a letter that prints.
        list.select(row - 1);
        const int answer = ask(QStringLiteral("OK per stampare:") + Vals().NewLine +
                                   suppliers(SupplierField::Name1, row),
                               plat::vbExclamation | plat::vbYesNoCancel);
        if (answer == plat::vbYes) {
            // Done once, at the first letter that prints; later letters use the same text and
            // printer setting.
            if (!printing) {
                printing = true;
                lines() = *text;
                plat::CurrentPrinter().setOrientation(plat::vbPRORPortrait);
            }
            SetAddresseeFromSupplier(row);
            PrintPrivacyLetter();
        } else if (answer != plat::vbNo) {
            break;
        }
    }
    // Without a printed letter the shared lines were never filled by this run, so they are left
    // alone.
    if (printing) emptyLines();
}
