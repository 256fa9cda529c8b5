#include "transport/DocPrintFlow.h"

#include "core/Globals.h"
#include "core/Numbering.h"
#include "core/Numbers.h"
#include "core/RegistryIndexes.h"
#include "core/TextHelpers.h"
#include "platform/AtomicBatch.h"
#include "platform/Dialogs.h"
#include "platform/System.h"
#include "platform/Vb.h"
#include "store/DayBook.h"
#include "store/NumberOwners.h"
#include "store/RecordFields.h"
#include "transport/DocNumbers.h"

#include <QRegularExpression>

#include <algorithm>

#include <utility>

namespace {

QHash<QString, QString> numbersByKey(const TextTable& documents) {
    QHash<QString, QString> out;
    for (int r = 1; r <= documents.rowCount(); ++r)
        out.insert(
            DocumentKey(documents(DocListField::Code, r), documents(DocListField::Customer, r)),
            plat::Trim(documents(DocListField::Number, r)));
    return out;
}

QString partyOf(const TextTable& documents, int row) {
    const QString code = plat::Trim(documents(DocListField::Code, row));
    return code.isEmpty() ? plat::Trim(documents(DocListField::Customer, row)) : code;
}

// A document's customer as messages name it: "Rossi (codice 00101)".
QString customerNamed(const TextTable& documents, int row) {
    const QString name = plat::Trim(documents(DocListField::Customer, row));
    const QString code = plat::Trim(documents(DocListField::Code, row));
    return code.isEmpty() ? name : name + QStringLiteral(" (codice ") + code + QLatin1Char(')');
}

// One message for every customer missing from the registry, the others'
// documents going to paper.
void tellUnknownCustomers(const QStringList& customers) {
    const QString nl = Vals().NewLine;
    plat::MsgBox(customers.size() == 1
                     ? QStringLiteral("Il cliente ") + customers.first() +
                           QStringLiteral(" non è stato trovato nell'anagrafica clienti:") + nl +
                           QStringLiteral("il suo documento non viene stampato.")
                     : QStringLiteral("Questi clienti non sono stati trovati nell'anagrafica "
                                      "clienti:") +
                           nl + customers.join(nl) + nl +
                           QStringLiteral("i loro documenti non vengono stampati."),
                 plat::vbOKOnly + plat::vbExclamation);
}

// What a print run keeps of a document between its registration and its
// paper.
struct PaperToPrint {
    QString key;
    QString numberText;
    IssuedDocument issued;
    QStringList heading;                    // the texts fingerprinted before its lines
    std::optional<TransportPaper> composed; // until its paper
};

} // namespace

void TransportDocs::setDocuments(TextTable list, bool onDisk) {
    documents = std::move(list);
    rememberSaved();
    recorded_.clear();
    if (onDisk) recorded_ = saved_;
}

QString TransportDocs::keyOf(int row) const {
    if (row < 1 || row > documents.rowCount()) return QString();
    return DocumentKey(documents(DocListField::Code, row), documents(DocListField::Customer, row));
}

QHash<QString, int> TransportDocs::rowsByKey() const {
    QHash<QString, int> rows;
    for (int r = documents.rowCount(); r >= 1; --r)
        rows.insert(keyOf(r), r);
    return rows;
}

int TransportDocs::rowOf(const QString& key) const {
    if (key.isEmpty()) return 0;
    for (int r = 1; r <= documents.rowCount(); ++r)
        if (keyOf(r) == key) return r;
    return 0;
}

bool TransportDocs::numbersUnsaved() const {
    return numbersByKey(documents) != saved_;
}

QList<int> TransportDocs::unsaved(const TextTable* list) const {
    const TextTable& table = list ? *list : documents;
    QList<int> rows;
    for (int r = 1; r <= table.rowCount(); ++r) {
        const auto it = saved_.constFind(
            DocumentKey(table(DocListField::Code, r), table(DocListField::Customer, r)));
        if (it == saved_.constEnd() || it.value() != plat::Trim(table(DocListField::Number, r)))
            rows.append(r);
    }
    return rows;
}

void TransportDocs::rememberSaved() {
    saved_ = numbersByKey(documents);
}

QList<int> TransportDocs::unrecorded(const TextTable* list) const {
    const TextTable& table = list ? *list : documents;
    const qint32 last = LastNumberOf(NumberCounter::TransportDoc);
    QList<int> out;
    for (int r = 1; r <= table.rowCount(); ++r) {
        const QString number = plat::Trim(table(DocListField::Number, r));
        const auto it = recorded_.constFind(
            DocumentKey(table(DocListField::Code, r), table(DocListField::Customer, r)));
        const std::optional<qint32> value = DocumentNumberValue(number);
        if (it == recorded_.constEnd() || it.value() != number || (value && *value > last))
            out.append(r);
    }
    return out;
}

bool TransportDocs::record(const QList<int>& which) {
    if (which.isEmpty()) return true;
    TextTable chosen(DocListField::Count, 0);
    for (int r : which)
        chosen.appendRow(documents.row(r).toList());
    WriteDocumentNumbers(Data().DayBookTable, chosen);
    Data().DayBookChanged = true;
    // The raised last number goes to disk with the day file, put in place
    // first: a number in the day file is never above the stored last one.
    CounterRaises raises;
    RaiseLastTransportNumber(chosen, Data().DayBookTable, raises);
    if (!SaveDayBookWithLastNumbers()) {
        raises.Undo();
        return false;
    }
    LoadDayBook();
    for (int r = 1; r <= chosen.rowCount(); ++r) {
        const QString key =
            DocumentKey(chosen(DocListField::Code, r), chosen(DocListField::Customer, r));
        const QString number = plat::Trim(chosen(DocListField::Number, r));
        saved_.insert(key, number);
        recorded_.insert(key, number);
    }
    return true;
}

bool TypedTransportNumberFits(const QString& typed, bool transportDoc) {
    const QString t = plat::Trim(typed);
    static const QRegularExpression digit(QStringLiteral("[0-9]"));
    if (DocumentNumberValue(t) || !t.contains(digit)) return true;
    plat::MsgBox(QStringLiteral("Il numero di ") + TransportKindNoun(transportDoc) +
                     QStringLiteral(" \"") + t + QStringLiteral("\" non è un numero da 1 a ") +
                     QString::number(HighestNumberOf(NumberCounter::TransportDoc)) +
                     QStringLiteral(".") + Vals().NewLine +
                     QStringLiteral("La numerazione non è stata cambiata."),
                 plat::vbExclamation);
    return false;
}

bool TransportNumbersFree(const TextTable& documents, const QList<int>& claimed,
                          const QList<int>& plan, bool transportDoc) {
    const auto claimOf = [&documents, transportDoc](int row) {
        NumberClaim c;
        c.kind = IssuedKind::TransportDoc;
        c.variant = !transportDoc;
        c.number = DocumentNumberValue(documents(DocListField::Number, row)).value_or(0);
        c.party = partyOf(documents, row);
        c.partyName = plat::Trim(documents(DocListField::Customer, row));
        return c;
    };
    QList<NumberClaim> claims, planned;
    for (int row : claimed)
        claims.append(claimOf(row));
    for (int row : plan)
        planned.append(claimOf(row));
    return RefuseNumbersOfOtherParties(claims, planned);
}

bool TransportNumbersChangeFree(const TextTable& before, const TextTable& after,
                                bool transportDoc) {
    // The numbers that change are claimed; the list as it will be saved is
    // the plan.
    const QHash<QString, QString> was = numbersByKey(before);
    QList<int> changed, whole;
    for (int r = 1; r <= after.rowCount(); ++r) {
        whole.append(r);
        const std::optional<qint32> now = DocumentNumberValue(after(DocListField::Number, r));
        const QString key =
            DocumentKey(after(DocListField::Code, r), after(DocListField::Customer, r));
        if (now && *now > 0 && DocumentNumberValue(was.value(key)) != now) changed.append(r);
    }
    return TransportNumbersFree(after, changed, whole, transportDoc);
}

bool ConfirmTransportNumbersChange(const TextTable& before, const TextTable& after,
                                   const QString& okLine, bool askIssued, bool transportDoc) {
    if (!TransportNumbersChangeFree(before, after, transportDoc)) return false;
    if (!ConfirmPrintedNumbersChange(PrintedNumberChanges(before, after, transportDoc), okLine))
        return false;
    if (!askIssued) return true;
    const QList<qint64> anew = NumbersGivenAnew(before, after);
    if (anew.isEmpty()) return true;
    // A number given anew at or below the last one issued may already be on
    // another document's paper; while that last number cannot be read, none
    // is given.
    if (!CheckCounterReadable(NumberCounter::TransportDoc)) return false;
    // What the documents taking the numbers have on paper of the day is
    // their own (a reprint numbering them again), not given to another.
    QStringList own;
    for (int r = 1; r <= after.rowCount(); ++r) {
        const std::optional<qint32> v = DocumentNumberValue(after(DocListField::Number, r));
        if (!v || !anew.contains(*v)) continue;
        const QString code = after(DocListField::Code, r).trimmed();
        own << (code.isEmpty() ? after(DocListField::Customer, r).trimmed() : code);
    }
    const qint32 last = DocumentsLastNumber(NumberCounter::TransportDoc, 0, own);
    QList<qint64> issued;
    for (qint64 v : anew)
        if (v <= last) issued.append(v);
    // The documents of the list that take the numbers, as the questions name
    // them, in the middle of their line.
    const auto taking = [&](qint64 first, qint64 lastTaken) {
        QStringList named;
        for (int r = 1; r <= after.rowCount(); ++r) {
            const std::optional<qint32> v = DocumentNumberValue(after(DocListField::Number, r));
            if (!v || *v < first || *v > lastTaken || !anew.contains(*v)) continue;
            QString name = DocumentNamed(after, r, std::nullopt, transportDoc);
            if (!transportDoc) name[0] = name[0].toLower();
            named << name;
        }
        return named;
    };
    if (!issued.isEmpty() &&
        !ConfirmNumbersAtOrBelowLast(NumberCounter::TransportDoc, qint32(issued.first()),
                                     qint32(issued.last()), taking(issued.first(), issued.last()),
                                     TransportKindNoun(transportDoc), own))
        return false;
    // A first new number past the next one leaves the numbers between never
    // issued: asked as at every door, naming them. The list's other numbers
    // and the year's documents are what is given.
    QList<qint64> above;
    for (qint64 v : anew)
        if (v > last) above.append(v);
    if (above.isEmpty()) return true;
    qint64 given = DocumentsLastNumber(NumberCounter::TransportDoc);
    for (const TextRow& r : after.rows())
        if (const std::optional<qint32> v = DocumentNumberValue(r.value(DocListField::Number - 1));
            v && !anew.contains(*v) && *v < above.first())
            given = std::max<qint64>(given, *v);
    return ConfirmNumbersLeaveNoGap(
        NumberCounter::TransportDoc, qint32(above.first()), qint32(above.last()), qint32(given),
        taking(above.first(), above.last()), TransportKindNoun(transportDoc));
}

DocumentPrintInput TransportPaper::printInput() const {
    DocumentPrintInput in = input;
    in.doc = &doc;
    return in;
}

DocumentComposition TransportPaper::headingOnly() const {
    using P = DocumentPart;
    // The window code says which of the two documents sharing these numbers
    // it is, so that the register's question calls it by its name.
    DocumentComposition c(input.transportDoc ? QStringLiteral("DDT") : QStringLiteral("DSA"));
    c.add(P::Party, issued.party);
    // "Destinatario:", the name, the address and the VAT number, as the
    // registry gives them.
    for (int i = 0; i < input.addressee.size(); ++i)
        c.add(i == 2 ? P::PartyAddress : i == 3 ? P::PartyVat : P::Party, input.addressee[i]);
    c.add(P::Date, input.date);
    const P destination =
        input.printedHeading.contains(QStringLiteral("vettore"), Qt::CaseInsensitive)
            ? P::Carrier
            : P::Destination;
    c.add(destination, input.printedHeading);
    c.add(destination, input.printedDestination);
    c.add(P::Firm, input.approvalMark);
    c.add(P::Firm, input.oval ? QStringLiteral("ovale") : QString());
    c.add(P::Firm, input.letterhead);
    c.add(P::Firm, input.headingLines);
    c.add(P::Settings, input.sanitaryTitle);
    c.add(P::Notes, input.sanitaryFooters);
    c.add(P::Settings, input.prices ? QStringLiteral("prezzi") : QString());
    return c;
}

QStringList TransportPaper::headingTexts() const {
    return headingOnly().heading();
}

DocumentComposition TransportPaper::composition() const {
    DocumentComposition c = headingOnly();
    const QChar joint(0x1F);
    for (int i = 0; i < doc.lineCount(); ++i) {
        const size_t k = size_t(i);
        QString line = QString::number(doc.Packages[k]);
        line += joint;
        line += FormatWeight(doc.Weights[k]);
        line += joint;
        if (input.prices) line += FormatThousands2(doc.Prices[k]);
        for (const QStringList* texts :
             {&doc.Descriptions, &doc.LatinNames, &doc.Productions, &doc.Origins,
              &doc.FirstLandings, &doc.Details, &doc.Suppliers, &doc.Allergens}) {
            line += joint;
            if (i < texts->size()) line += texts->at(i);
        }
        // The supplier's address, as the suppliers' registry gives it.
        const QString supplier =
            i < doc.rows.rowCount() ? doc.rows.at(DayField::Supplier, i + 1) : QString();
        c.addRowWithPiece(line, DocumentPart::SupplierAddress,
                          supplier.isEmpty()
                              ? QString()
                              : SupplierAddressOfLine(doc.Suppliers.value(i), supplier));
    }
    return c;
}

std::optional<DocumentPrintInput> TransportPaperTexts(const TransportDocs& docs, int row,
                                                      const QString& numberText,
                                                      const PaperChoice& choice) {
    if (row < 1 || row > docs.documents.rowCount()) return std::nullopt;
    const QString name = plat::Trim(docs.documents(DocListField::Customer, row));
    const QString code = docs.documents(DocListField::Code, row);
    // The customer's record fills the addressee; without it nothing is
    // printed, least of all with another customer's address.
    if (LookUpCustomerByCode(code, name) == 0) return std::nullopt;
    DocumentPrintInput in;
    in.transportDoc = choice.transportDoc;
    in.prices = choice.prices;
    in.numberBox = numberText;
    in.destination = choice.destination;
    in.useDefaultAddress = choice.useDefaultAddress;
    in.destinationHeading = choice.destinationHeading;
    in.destinationLines = choice.destinationLines;
    ComposePaperTexts(in);
    return in;
}

namespace {

// The goods lines of the layout, made once for the paper: they read the
// lines and whether prices are shown, nothing else.
void makeGoodsLines(TransportPaper& paper, const PaperChoice& choice) {
    DocumentPrintInput lines;
    lines.doc = &paper.doc;
    lines.prices = choice.prices;
    MakeGoodsLineTexts(lines, choice.layout);
    paper.input.goodsLines = std::move(lines.goodsLines);
    paper.input.goodsLayout = choice.layout;
}

// Document `row` composed from the window's rows and the zone and supplier
// registries, with the goods lines of the layout when `forPaper`: all but
// the paper's texts and the fingerprint (finishPaper). Reads only.
TransportPaper composeGoods(const TransportDocs& docs, int row, const PaperChoice& choice,
                            bool forPaper, const CompositionRegistries* registries) {
    TransportPaper paper;
    paper.key = docs.keyOf(row);
    paper.layout = choice.layout;
    CompositionOptions options;
    options.faoZone = choice.faoZone;
    options.zones = &Data().Zones;
    options.suppliers = &Data().Suppliers;
    options.registries = registries;
    paper.doc = ComposeDocument(DocumentRows(docs.rows, docs.index, paper.key), options);
    paper.issued.kind = IssuedKind::TransportDoc;
    paper.issued.party = partyOf(docs.documents, row);
    if (forPaper) makeGoodsLines(paper, choice);
    return paper;
}

// The paper takes its texts (TransportPaperTexts), keeping its goods lines,
// and the fingerprint of the whole.
void finishPaper(TransportPaper& paper, DocumentPrintInput texts) {
    texts.goodsLines = std::move(paper.input.goodsLines);
    texts.goodsLayout = paper.input.goodsLayout;
    paper.input = std::move(texts);
    paper.numberText = paper.input.numberBox;
    paper.issued.number = DocumentNumberValue(paper.numberText).value_or(0);
    DocumentComposition::Prints prints = paper.composition().prints();
    paper.issued.fingerprint = std::move(prints.fingerprint);
    paper.issued.parts = std::move(prints.parts);
}

} // namespace

TransportPaper ComposeTransportPaper(const TransportDocs& docs, int row, DocumentPrintInput texts,
                                     const PaperChoice& choice, bool forPaper,
                                     const CompositionRegistries* registries) {
    TransportPaper paper = composeGoods(docs, row, choice, forPaper, registries);
    finishPaper(paper, std::move(texts));
    return paper;
}

TransportPrintResult PrintTransportDocuments(TransportDocs& docs,
                                             const TransportPrintRequest& request) {
    TransportPrintResult result;
    result.layout = request.choice.layout;
    // Every document's customer is looked up for its texts, twice, and its
    // lines' suppliers and zones for its composition, twice.
    const CustomerLookupIndex customers;
    const CompositionRegistries registries(&Data().Zones, &Data().Suppliers);

    // Each document's row, found once by its key: the list keeps its order
    // while the documents go to paper.
    const QHash<QString, int> rowOfKey = docs.rowsByKey();
    // The documents chosen, found again by their keys.
    QList<int> chosen;
    for (const QString& key : request.keys) {
        const int row = key.isEmpty() ? 0 : rowOfKey.value(key);
        if (row == 0) {
            plat::MsgBox(QStringLiteral("Il documento scelto non è più nella lista: non è stato "
                                        "stampato nulla."),
                         plat::vbOKOnly + plat::vbExclamation);
            return result;
        }
        chosen.append(row);
    }
    if (chosen.isEmpty()) return result;

    // The numbers the documents go out with, worked out on a copy of the
    // list: a typed number is asked about before it is taken.
    TextTable after = docs.documents;
    bool typedAnew = false;
    if (request.typedNumber && chosen.size() == 1) {
        const int row = chosen.first();
        const QString listed = plat::Trim(docs.documents(DocListField::Number, row));
        const QString typed = plat::Trim(*request.typedNumber);
        if (typed.compare(listed, Qt::CaseInsensitive) != 0) {
            if (!TypedTransportNumberFits(typed, request.choice.transportDoc)) return result;
            after(DocListField::Number, row) = NormalisedNumberText(typed);
            typedAnew = true;
        }
    }
    // One number, one customer, before any question: the print writes the
    // numbers of the documents it prints and no other, so they are the
    // whole plan.
    if (!TransportNumbersFree(after, chosen, chosen, request.choice.transportDoc)) return result;
    if (typedAnew) {
        const int row = chosen.first();
        if (!ConfirmTransportNumbersChange(docs.documents, after,
                                           QStringLiteral("OK per cambiare il numero ugualmente"),
                                           true, request.choice.transportDoc))
            return result;
        const QString typedOnly =
            request.typedOverWholeDay
                ? Vals().NewLine +
                      QStringLiteral("Il numero scritto vale per questo documento solo: gli "
                                     "altri della lista non sono stampati (\"Stampa Tutti i "
                                     "documenti F4\" non vale con un numero scritto).")
                : QString();
        const int answer =
            plat::MsgBox(QStringLiteral("OK per stampare questo Documento...") + Vals().NewLine +
                             DocumentNamed(after, row, {}, request.choice.transportDoc) + typedOnly,
                         plat::vbOKCancel + plat::vbInformation + plat::vbDefaultButton2);
        Vals().MsgAnswer = short(answer);
        if (answer != plat::vbOK) return result;
    }
    if (request.wholeDay) {
        QStringList unnumbered;
        for (int row : std::as_const(chosen))
            if (plat::Trim(after(DocListField::Number, row)).isEmpty())
                unnumbered.append(customerNamed(after, row));
        if (!unnumbered.isEmpty()) {
            const int answer = plat::MsgBox(
                QStringLiteral(
                    "Non tutti i Documenti sono numerati... OK per continuare ugualmente") +
                    Vals().NewLine + QStringLiteral("Senza numero, del ") + Day().DayDateText +
                    QStringLiteral(": ") + unnumbered.join(QStringLiteral(", ")),
                plat::vbOKCancel + plat::vbExclamation);
            Vals().MsgAnswer = short(answer);
            if (answer != plat::vbOK) return result;
        }
    }

    // Each document composed once, for the register's fingerprint and then
    // for its paper (the layout's goods lines made only as it goes to
    // paper), and let go once on paper. The paper's texts read the
    // program's state here; the compositions are made one after the other
    // (threads would cost more processor time than they save).
    std::vector<PaperToPrint> papers;
    QList<int> rowsOfPapers;
    QStringList unknown; // customers not in the registry: their documents stay off paper
    const TransportDocs& read = docs;
    for (int row : std::as_const(chosen)) {
        std::optional<DocumentPrintInput> t =
            TransportPaperTexts(docs, row, after(DocListField::Number, row), request.choice);
        if (!t) {
            unknown.append(customerNamed(docs.documents, row));
            continue;
        }
        TransportPaper composed =
            ComposeTransportPaper(read, row, std::move(*t), request.choice, false, &registries);
        IssuedDocument issued = composed.issued;
        QStringList heading = composed.headingTexts();
        papers.push_back({docs.keyOf(row), composed.numberText, std::move(issued),
                          std::move(heading), std::move(composed)});
        rowsOfPapers.append(row);
    }
    if (!unknown.isEmpty()) tellUnknownCustomers(unknown);
    if (papers.empty()) return result;

    // One number, one document: the register is asked about all of them
    // together (and they against each other) before anything is written.
    QList<IssuedDocument> issued;
    for (const PaperToPrint& p : papers)
        issued.append(p.issued);
    if (!ClearDocumentsForPaper(issued, false)) return result;

    // The print marks tell a reopened day which numbers are on paper. When
    // numbers or the register must be saved before the paper, the marks go
    // in the same save, and a document the printer then fails gets its
    // number back without its mark. Otherwise the paper does not wait for
    // them: they are saved after it.
    const auto papersAmong = [&rowsOfPapers](const QList<int>& rows) {
        QList<int> out;
        for (int row : std::as_const(rowsOfPapers))
            if (rows.contains(row)) out.append(row);
        return out;
    };
    const bool marksFirst =
        !papersAmong(docs.unrecorded(&after)).isEmpty() || IssuedDocumentsToWrite();
    QHash<QString, QString> unmarked; // by key: the number as it goes out, without a new mark
    if (marksFirst)
        for (int row : std::as_const(rowsOfPapers)) {
            unmarked.insert(docs.keyOf(row), after(DocListField::Number, row));
            MarkDocumentPrinted(after, row, request.choice.transportDoc);
        }
    // The list holds the numbers; the window's rows keep the ones they were
    // read with (only the list is made from them), so that they stay in the
    // compact form they were read in.
    const auto takeNumber = [&docs](int row, const QString& number) {
        docs.documents(DocListField::Number, row) = number;
    };
    // Documents kept off paper lose this run's mark, in the list and in the
    // day book; their numbers stay.
    const auto unmark = [&](const QList<int>& rows) {
        TextTable back(DocListField::Count, 0);
        for (int row : rows) {
            takeNumber(row, unmarked.value(docs.keyOf(row)));
            back.appendRow(docs.documents.row(row).toList());
        }
        WriteDocumentNumbers(Data().DayBookTable, back);
        Data().DayBookChanged = true;
    };

    // Record first, then paper: the numbers are in the day file, with the
    // last number at or above them, before the printer gets a document.
    const QList<int> toRecord = papersAmong(docs.unrecorded(&after));
    for (int row : std::as_const(rowsOfPapers))
        takeNumber(row, after(DocListField::Number, row));
    const bool recorded =
        toRecord.isEmpty() ? !IssuedDocumentsToWrite() || SaveDayBook() : docs.record(toRecord);
    if (!recorded) {
        ForgetUnsavedIssuedDocuments();
        if (marksFirst) unmark(rowsOfPapers);
        result.outcome = TransportPrintResult::Failed;
        return result;
    }

    result.outcome = TransportPrintResult::Printed;
    for (int copy = 0; copy < request.copies && result.outcome != TransportPrintResult::Failed;
         ++copy) {
        for (size_t p = 0; p < papers.size(); ++p) {
            const PaperToPrint& paper = papers[p];
            if (request.showing) request.showing(paper.key);
            plat::AtomicBatch::Step(QStringLiteral("stampa del documento"));
            // The lines are those registered; the paper's texts are read
            // again as it goes (the customer's record, the settings), and
            // the paper is the document registered only when its heading is
            // still the one fingerprinted.
            const int row = rowOfKey.value(paper.key);
            TransportPaper& composed = *papers[p].composed;
            std::optional<DocumentPrintInput> texts =
                TransportPaperTexts(docs, row, paper.numberText, request.choice);
            bool same = false;
            if (texts) {
                if (copy == 0) makeGoodsLines(composed, request.choice);
                texts->goodsLines = std::move(composed.input.goodsLines);
                texts->goodsLayout = composed.input.goodsLayout;
                composed.input = std::move(*texts);
                same = composed.headingTexts() == paper.heading;
            }
            if (!same) {
                plat::MsgBox(QStringLiteral("Il documento n. ") +
                                 PrintedDocumentNumber(paper.numberText) + QStringLiteral(" di ") +
                                 customerNamed(docs.documents, row) +
                                 QStringLiteral(" è cambiato dopo la registrazione e non è stato "
                                                "stampato."),
                             plat::vbOKOnly + plat::vbExclamation);
                result.outcome = TransportPrintResult::Failed;
                break;
            }
            const DocumentPrintInput input = composed.printInput();
            result.lastPrint = PrintTransportDocument(composed.layout, input);
            // Each composition is let go after its last copy's paper.
            const bool lastCopy = copy + 1 == request.copies;
            const auto keepLast = [&] {
                if (lastCopy || !result.lastPrint.printed) {
                    result.lastDocument = std::move(composed.doc);
                    papers[p].composed.reset();
                } else {
                    result.lastDocument = composed.doc;
                }
            };
            if (!result.lastPrint.printed) {
                // The printer or disk would fail the next ones the same way.
                plat::MsgBox(PrintFailureText(input, result.lastPrint),
                             plat::vbOKOnly + plat::vbExclamation);
                keepLast();
                result.outcome = TransportPrintResult::Failed;
                break;
            }
            keepLast();
            if (!marksFirst) MarkDocumentPrinted(docs.documents, row, request.choice.transportDoc);
            if (!result.printed.contains(paper.key)) result.printed.append(paper.key);
            plat::DoEvents();
        }
    }
    // What changed since the save before the paper goes to the day file at
    // once (a failed save is told and it stays to be saved): the marks of
    // the documents printed, or the marks taken back from those not printed.
    QList<int> changed;
    if (marksFirst) {
        for (const PaperToPrint& paper : papers)
            if (!result.printed.contains(paper.key)) changed.append(rowOfKey.value(paper.key));
        if (!changed.isEmpty()) unmark(changed);
    } else {
        for (const QString& key : std::as_const(result.printed))
            changed.append(rowOfKey.value(key));
    }
    const QList<int> now = docs.unrecorded();
    QList<int> toSave;
    for (int row : std::as_const(changed))
        if (now.contains(row)) toSave.append(row);
    (void)docs.record(toSave);
    return result;
}
