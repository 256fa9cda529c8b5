#include "transport/DocPrintFlow.h"

#include "core/Globals.h"
#include "core/Numbering.h"
#include "core/Numbers.h"
#include "core/RegistryIndexes.h"
#include "core/TextHelpers.h"
#include "platform/AtomicBatch.h"
#include "platform/Dialogs.h"
#include "platform/Parallel.h"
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

// A document's customer as messages name it: "Rossi (codice 00101)".
QString customerNamed(const TransportDocument& d) {
    return d.code.isEmpty() ? d.name
                            : d.name + QStringLiteral(" (codice ") + d.code + QLatin1Char(')');
}

// What the numbering unit checks of a document: its number for its customer.
NumberClaim claimOf(const TransportDocument& d, bool transportDoc) {
    NumberClaim c;
    c.kind = d.kind;
    c.variant = !transportDoc;
    c.number = d.number;
    c.party = d.party;
    c.partyName = d.name;
    return c;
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
    TransportDocument doc; // as the list holds it now (print marks and all)
    QString numberText;    // the number text it was composed under, without a new mark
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

TransportDocument ListedDocument(const TextTable& documents, int row,
                                 const std::optional<QString>& numberText) {
    TransportDocument d;
    d.kind = IssuedKind::TransportDoc;
    d.numberText = numberText ? *numberText : documents(DocListField::Number, row);
    d.number = DocumentNumberValue(d.numberText).value_or(0);
    d.name = plat::Trim(documents(DocListField::Customer, row));
    d.code = plat::Trim(documents(DocListField::Code, row));
    d.party = d.code.isEmpty() ? d.name : d.code;
    d.dayKey = Day().DayKey;
    d.key = DocumentKey(documents(DocListField::Code, row), documents(DocListField::Customer, row));
    d.row = row;
    return d;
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

bool TransportDocs::isUnrecorded(const TransportDocument& d) const {
    // On the disk as listed, and raising no counter (a document without a
    // number raises none; one of an earlier year goes on from its own
    // year's documents and moves none of the latest year's).
    const auto it = recorded_.constFind(d.key);
    if (it == recorded_.constEnd() || it.value() != plat::Trim(d.numberText)) return true;
    return d.number > 0 &&
           WouldRaise(d.dayKey, {d}, RaiseCounts::DocumentsAlone).of(IssuedKind::TransportDoc) > 0;
}

bool TransportDocs::record(const QList<int>& which) {
    QList<TransportDocument> chosen;
    for (int r : which)
        chosen.append(ListedDocument(documents, r));
    return record(chosen);
}

bool TransportDocs::record(const QList<TransportDocument>& which) {
    if (which.isEmpty()) return true;
    TextTable chosen(DocListField::Count, 0);
    QList<LedgerDocument> ledger;
    for (const TransportDocument& d : which) {
        chosen.appendRow(documents.row(d.row).toList());
        ledger.append(d);
    }
    WriteDocumentNumbers(Data().DayBookTable, chosen);
    Data().DayBookChanged = true;
    // The raised last number goes to disk with the day file, put in place
    // first: a number in the day file is never above the stored last one.
    CounterRaises raises;
    RaiseLastTransportNumber(ledger, Data().DayBookTable, raises);
    if (!SaveDayBookWithLastNumbers()) {
        raises.Undo();
        return false;
    }
    LoadDayBook();
    for (const TransportDocument& d : which) {
        const QString number = plat::Trim(d.numberText);
        saved_.insert(d.key, number);
        recorded_.insert(d.key, number);
    }
    return true;
}

bool TypedTransportNumberFits(const QString& typed, bool transportDoc) {
    const QString t = plat::Trim(typed);
    static const QRegularExpression digit(QStringLiteral("[0-9]"));
    const std::optional<qint32> value = DocumentNumberValue(t);
    if ((value && *value >= 1) || !t.contains(digit)) return true;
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
    QList<NumberClaim> claims, planned;
    for (int row : claimed)
        claims.append(claimOf(ListedDocument(documents, row), transportDoc));
    for (int row : plan)
        planned.append(claimOf(ListedDocument(documents, row), transportDoc));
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

// Document `doc` composed from the window's rows and the zone and supplier
// registries, with the goods lines of the layout when `forPaper`: all but
// the paper's texts (takeTexts) and the fingerprint (fingerprintPaper). Reads only.
TransportPaper composeGoods(const TransportDocs& docs, const TransportDocument& doc,
                            const PaperChoice& choice, bool forPaper,
                            const CompositionRegistries* registries) {
    TransportPaper paper;
    paper.key = doc.key;
    paper.layout = choice.layout;
    CompositionOptions options;
    options.faoZone = choice.faoZone;
    options.zones = &Data().Zones;
    options.suppliers = &Data().Suppliers;
    options.registries = registries;
    paper.doc = ComposeDocument(DocumentRows(docs.rows, docs.index, paper.key), options);
    paper.issued.kind = doc.kind;
    paper.issued.party = doc.party;
    if (forPaper) makeGoodsLines(paper, choice);
    return paper;
}

// The paper takes its texts (TransportPaperTexts), keeping its goods lines,
// and the number they were made for.
void takeTexts(TransportPaper& paper, DocumentPrintInput texts, qint32 number) {
    texts.goodsLines = std::move(paper.input.goodsLines);
    texts.goodsLayout = paper.input.goodsLayout;
    paper.input = std::move(texts);
    paper.numberText = paper.input.numberBox;
    paper.issued.number = number;
}

// The fingerprint of the whole paper and the prints of its parts: hashes of
// what the paper already holds, so that papers can be fingerprinted side by
// side.
void fingerprintPaper(TransportPaper& paper) {
    DocumentComposition::Prints prints = paper.composition().prints();
    paper.issued.fingerprint = std::move(prints.fingerprint);
    paper.issued.parts = std::move(prints.parts);
}

// Document `doc` composed on its paper's texts `texts`, made for the number
// text it goes out with, without its fingerprint.
TransportPaper composeUnprinted(const TransportDocs& docs, const TransportDocument& doc,
                                DocumentPrintInput texts, const PaperChoice& choice, bool forPaper,
                                const CompositionRegistries* registries) {
    TransportPaper paper = composeGoods(docs, doc, choice, forPaper, registries);
    takeTexts(paper, std::move(texts), doc.number);
    return paper;
}

} // namespace

namespace {

// ---- a print command: its plan, its questions, one save, then the paper

// What a print command goes out with: the documents chosen, in print order,
// each with the number it goes out with, and whether the one document
// chosen takes a number typed for it.
struct PrintPlan {
    QList<TransportDocument> documents;
    bool typedAnew = false;
};

// The list holds the numbers; the window's rows keep the ones they were
// read with (only the list is made from them), so that they stay in the
// compact form they were read in.
void takeNumber(TransportDocs& docs, const TransportDocument& doc) {
    docs.documents(DocListField::Number, doc.row) = doc.numberText;
}

// The documents chosen, found again by their keys and read once from the
// list, with the numbers they go out with: a typed number, for one document
// chosen, is refused (told) when it reads as no number. Nothing when a
// document chosen is no longer in the list (told) or the number is refused.
std::optional<PrintPlan> planPrint(const TransportDocs& docs,
                                   const TransportPrintRequest& request) {
    // Each document's row, found once by its key: the list keeps its order
    // while the documents go to paper.
    const QHash<QString, int> rowOfKey = docs.rowsByKey();
    QList<int> chosen;
    for (const QString& key : request.keys) {
        const int row = key.isEmpty() ? 0 : rowOfKey.value(key);
        if (row == 0) {
            plat::MsgBox(QStringLiteral("Il documento scelto non è più nella lista: non è stato "
                                        "stampato nulla."),
                         plat::vbOKOnly + plat::vbExclamation);
            return std::nullopt;
        }
        chosen.append(row);
    }
    PrintPlan plan;
    if (chosen.isEmpty()) return plan;

    // A typed number is asked about before it is taken.
    std::optional<QString> typedNumber;
    if (request.typedNumber && chosen.size() == 1) {
        const int row = chosen.first();
        const QString listed = plat::Trim(docs.documents(DocListField::Number, row));
        const QString typed = plat::Trim(*request.typedNumber);
        if (typed.compare(listed, Qt::CaseInsensitive) != 0) {
            if (!TypedTransportNumberFits(typed, request.choice.transportDoc)) return std::nullopt;
            typedNumber = NormalisedNumberText(typed);
            plan.typedAnew = true;
        }
    }
    for (int row : std::as_const(chosen))
        plan.documents.append(ListedDocument(docs.documents, row, typedNumber));
    // A number past the highest a document can carry (a day damaged, or
    // written by another program) is no number: it never goes to paper.
    const qint32 highest = HighestNumberOf(NumberCounter::TransportDoc);
    for (const TransportDocument& doc : std::as_const(plan.documents)) {
        const std::optional<qint64> digits =
            DayTextDigits(IssuedKind::TransportDoc, plat::Trim(doc.numberText));
        if (!digits || *digits <= highest) continue;
        plat::MsgBox(QStringLiteral("Il numero di ") +
                         TransportKindNoun(request.choice.transportDoc) + QStringLiteral(" \"") +
                         plat::Trim(doc.numberText) + QStringLiteral("\" di ") + doc.name +
                         QStringLiteral(" non è un numero da 1 a ") + QString::number(highest) +
                         QStringLiteral(".") + Vals().NewLine +
                         QStringLiteral("Non è stato stampato nulla: correggere il numero prima "
                                        "di stampare."),
                     plat::vbOKOnly + plat::vbExclamation);
        return std::nullopt;
    }
    return plan;
}

// One number, one customer, before any question: the print writes the
// numbers of the documents it prints and no other, so they are the
// whole plan.
bool numbersFree(const PrintPlan& plan, bool transportDoc) {
    QList<NumberClaim> claims;
    for (const TransportDocument& doc : plan.documents)
        claims.append(claimOf(doc, transportDoc));
    return RefuseNumbersOfOtherParties(claims, claims);
}

// The number typed for the one document chosen, asked about as every change
// of the list's numbers is, then whether the document goes out with it.
bool askTypedNumber(const TransportDocs& docs, const TransportDocument& doc,
                    const TransportPrintRequest& request) {
    TextTable after = docs.documents;
    after(DocListField::Number, doc.row) = doc.numberText;
    if (!ConfirmTransportNumbersChange(docs.documents, after,
                                       QStringLiteral("OK per cambiare il numero ugualmente"), true,
                                       request.choice.transportDoc))
        return false;
    const QString typedOnly =
        request.typedOverWholeDay
            ? Vals().NewLine +
                  QStringLiteral("Il numero scritto vale per questo documento solo: gli "
                                 "altri della lista non sono stampati (\"Stampa Tutti i "
                                 "documenti F4\" non vale con un numero scritto).")
            : QString();
    const int answer =
        plat::MsgBox(QStringLiteral("OK per stampare questo Documento...") + Vals().NewLine +
                         DocumentNamed(after, doc.row, {}, request.choice.transportDoc) + typedOnly,
                     plat::vbOKCancel + plat::vbInformation + plat::vbDefaultButton2);
    Vals().MsgAnswer = short(answer);
    return answer == plat::vbOK;
}

// A whole day's documents without a number go to paper once asked.
bool askUnnumbered(const PrintPlan& plan) {
    QStringList unnumbered;
    for (const TransportDocument& doc : plan.documents)
        if (plat::Trim(doc.numberText).isEmpty()) unnumbered.append(customerNamed(doc));
    if (unnumbered.isEmpty()) return true;
    const int answer = plat::MsgBox(
        QStringLiteral("Non tutti i Documenti sono numerati... OK per continuare ugualmente") +
            Vals().NewLine + QStringLiteral("Senza numero, del ") + Day().DayDateText +
            QStringLiteral(": ") + unnumbered.join(QStringLiteral(", ")),
        plat::vbOKCancel + plat::vbExclamation);
    Vals().MsgAnswer = short(answer);
    return answer == plat::vbOK;
}

// The questions about the plan's numbers, before anything is composed.
bool askAboutNumbers(const TransportDocs& docs, const PrintPlan& plan,
                     const TransportPrintRequest& request) {
    if (!numbersFree(plan, request.choice.transportDoc)) return false;
    if (plan.typedAnew && !askTypedNumber(docs, plan.documents.first(), request)) return false;
    return !request.wholeDay || askUnnumbered(plan);
}

// Each document composed once, for the register's fingerprint and then
// for its paper (the layout's goods lines made only as it goes to
// paper), and let go once on paper. The paper's texts read the
// program's state here; the compositions are made one after the other
// (threads would cost more processor time than they save), then
// fingerprinted side by side (hashing only what each paper holds).
// Documents whose customer is not in the registry stay off paper, told in
// one message.
std::vector<PaperToPrint> composeForRegister(const TransportDocs& docs, const PrintPlan& plan,
                                             const PaperChoice& choice,
                                             const CompositionRegistries& registries) {
    std::vector<PaperToPrint> papers;
    QStringList unknown; // customers not in the registry: their documents stay off paper
    for (const TransportDocument& doc : plan.documents) {
        std::optional<DocumentPrintInput> t =
            TransportPaperTexts(docs, doc.row, doc.numberText, choice);
        if (!t) {
            unknown.append(customerNamed(doc));
            continue;
        }
        TransportPaper composed =
            composeUnprinted(docs, doc, std::move(*t), choice, false, &registries);
        QString numberText = composed.numberText;
        papers.push_back({doc, std::move(numberText), {}, {}, std::move(composed)});
    }
    plat::RunTasks(int(papers.size()),
                   [&papers](int i) { fingerprintPaper(*papers[size_t(i)].composed); });
    for (PaperToPrint& paper : papers) {
        paper.issued = paper.composed->issued;
        paper.heading = paper.composed->headingTexts();
    }
    if (!unknown.isEmpty()) tellUnknownCustomers(unknown);
    return papers;
}

// One number, one document: the register is asked about all of them
// together (and they against each other) before anything is written.
bool clearWithRegister(const std::vector<PaperToPrint>& papers) {
    QList<IssuedDocument> issued;
    for (const PaperToPrint& p : papers)
        issued.append(p.issued);
    return ClearDocumentsForPaper(issued, false);
}

// Documents kept off paper (those of `papers` not `printed`) lose this run's
// mark, in the list and in the day book; their numbers stay. The documents
// unmarked.
QList<TransportDocument> unmark(TransportDocs& docs, std::vector<PaperToPrint>& papers,
                                const QStringList& printed) {
    QList<TransportDocument> back;
    TextTable rows(DocListField::Count, 0);
    for (PaperToPrint& paper : papers) {
        if (printed.contains(paper.doc.key)) continue;
        paper.doc.numberText = paper.numberText;
        takeNumber(docs, paper.doc);
        rows.appendRow(docs.documents.row(paper.doc.row).toList());
        back.append(paper.doc);
    }
    if (back.isEmpty()) return back;
    WriteDocumentNumbers(Data().DayBookTable, rows);
    Data().DayBookChanged = true;
    return back;
}

// Record first, then paper: the numbers are in the day file, with the last
// number at or above them, before the printer gets a document.
// The print marks tell a reopened day which numbers are on paper. When
// numbers or the register must be saved before the paper, the marks go
// in the same save, and a document the printer then fails gets its
// number back without its mark. Otherwise the paper does not wait for
// them: they are saved after it. Whether the marks went first; nothing
// when the save failed (told), the list and the day book as they were
// but for the numbers taken.
std::optional<bool> recordBeforePaper(TransportDocs& docs, std::vector<PaperToPrint>& papers,
                                      bool transportDoc) {
    const bool marksFirst =
        std::any_of(papers.begin(), papers.end(),
                    [&docs](const PaperToPrint& p) { return docs.isUnrecorded(p.doc); }) ||
        IssuedDocumentsToWrite();
    if (marksFirst)
        for (PaperToPrint& paper : papers)
            paper.doc.numberText =
                MarkedNumberText(paper.doc.numberText, paper.doc.number, transportDoc);
    QList<TransportDocument> toRecord;
    for (const PaperToPrint& paper : papers)
        if (docs.isUnrecorded(paper.doc)) toRecord.append(paper.doc);
    for (const PaperToPrint& paper : papers)
        takeNumber(docs, paper.doc);
    const bool recorded =
        toRecord.isEmpty() ? !IssuedDocumentsToWrite() || SaveDayBook() : docs.record(toRecord);
    if (recorded) return marksFirst;
    ForgetUnsavedIssuedDocuments();
    if (marksFirst) unmark(docs, papers, {});
    return std::nullopt;
}

// One copy of a recorded document on paper (`copy` from 0). The lines are
// those registered; the paper's texts are read again as it goes (the
// customer's record, the settings), and the paper is the document
// registered only when its heading is still the one fingerprinted. False
// when the run ends here (told): the document changed or the printer
// failed.
bool printCopy(TransportDocs& docs, PaperToPrint& paper, const TransportPrintRequest& request,
               int copy, bool marksFirst, TransportPrintResult& result) {
    if (request.showing) request.showing(paper.doc.key);
    plat::AtomicBatch::Step(QStringLiteral("stampa del documento"));
    TransportPaper& composed = *paper.composed;
    std::optional<DocumentPrintInput> texts =
        TransportPaperTexts(docs, paper.doc.row, paper.numberText, request.choice);
    bool same = false;
    if (texts) {
        if (copy == 0) makeGoodsLines(composed, request.choice);
        texts->goodsLines = std::move(composed.input.goodsLines);
        texts->goodsLayout = composed.input.goodsLayout;
        composed.input = std::move(*texts);
        same = composed.headingTexts() == paper.heading;
    }
    if (!same) {
        plat::MsgBox(QStringLiteral("Il documento n. ") + PrintedDocumentNumber(paper.numberText) +
                         QStringLiteral(" di ") + customerNamed(paper.doc) +
                         QStringLiteral(" è cambiato dopo la registrazione e non è stato "
                                        "stampato."),
                     plat::vbOKOnly + plat::vbExclamation);
        return false;
    }
    const DocumentPrintInput input = composed.printInput();
    result.lastPrint = PrintTransportDocument(composed.layout, input);
    // Each composition is let go after its last copy's paper.
    const bool lastCopy = copy + 1 == request.copies;
    const auto keepLast = [&] {
        if (lastCopy || !result.lastPrint.printed) {
            result.lastDocument = std::move(composed.doc);
            paper.composed.reset();
        } else {
            result.lastDocument = composed.doc;
        }
    };
    if (!result.lastPrint.printed) {
        // The printer or disk would fail the next ones the same way.
        plat::MsgBox(PrintFailureText(input, result.lastPrint),
                     plat::vbOKOnly + plat::vbExclamation);
        keepLast();
        return false;
    }
    keepLast();
    if (!marksFirst) {
        paper.doc.numberText =
            MarkedNumberText(paper.doc.numberText, paper.doc.number, request.choice.transportDoc);
        takeNumber(docs, paper.doc);
    }
    if (!result.printed.contains(paper.doc.key)) result.printed.append(paper.doc.key);
    plat::DoEvents();
    return true;
}

// Every document on paper, `copies` times over, until one ends the run.
void putOnPaper(TransportDocs& docs, std::vector<PaperToPrint>& papers,
                const TransportPrintRequest& request, bool marksFirst,
                TransportPrintResult& result) {
    result.outcome = TransportPrintResult::Printed;
    for (int copy = 0; copy < request.copies; ++copy)
        for (PaperToPrint& paper : papers)
            if (!printCopy(docs, paper, request, copy, marksFirst, result)) {
                result.outcome = TransportPrintResult::Failed;
                return;
            }
}

// What changed since the save before the paper goes to the day file at
// once (a failed save is told and it stays to be saved): the marks of
// the documents printed, or the marks taken back from those not printed.
void saveMarksAfterPaper(TransportDocs& docs, std::vector<PaperToPrint>& papers, bool marksFirst,
                         const TransportPrintResult& result) {
    QList<TransportDocument> changed;
    if (marksFirst) {
        changed = unmark(docs, papers, result.printed);
    } else {
        for (const PaperToPrint& paper : papers)
            if (result.printed.contains(paper.doc.key)) changed.append(paper.doc);
    }
    QList<TransportDocument> toSave;
    for (const TransportDocument& doc : std::as_const(changed))
        if (docs.isUnrecorded(doc)) toSave.append(doc);
    (void)docs.record(toSave);
}

} // namespace

TransportPrintResult PrintTransportDocuments(TransportDocs& docs,
                                             const TransportPrintRequest& request) {
    TransportPrintResult result;
    result.layout = request.choice.layout;
    // Every document's customer is looked up for its texts, twice, and its
    // lines' suppliers and zones for its composition, twice.
    const CustomerLookupIndex customers;
    const CompositionRegistries registries(&Data().Zones, &Data().Suppliers);

    const std::optional<PrintPlan> plan = planPrint(docs, request);
    if (!plan || plan->documents.isEmpty() || !askAboutNumbers(docs, *plan, request)) return result;
    std::vector<PaperToPrint> papers = composeForRegister(docs, *plan, request.choice, registries);
    if (papers.empty() || !clearWithRegister(papers)) return result;
    const std::optional<bool> marksFirst =
        recordBeforePaper(docs, papers, request.choice.transportDoc);
    if (!marksFirst) {
        result.outcome = TransportPrintResult::Failed;
        return result;
    }
    putOnPaper(docs, papers, request, *marksFirst, result);
    saveMarksAfterPaper(docs, papers, *marksFirst, result);
    return result;
}
