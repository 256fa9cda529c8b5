/*
 * Keeps printed documents in a shared list in memory, and can be told to fail at chosen points.
 * The document being drawn is the last of the list: beginDocument appends it as Open with its
 * first page, beginNextPage and draw add to it, and endDocument or abortDocument closes it. Those
 * later steps refuse or do nothing unless the last document is Open. Devices made with the same
 * store see and extend the same list, while the failure switches, the document name and the spare
 * item lists belong to each device.
 */
#include "platform/PrinterRecording.h"

#include <algorithm>
#include <cmath>

namespace plat {

// Goes by the page number stored in each item, not by the pages list, so a number without a page
// gives an empty list.
QList<DrawnItem> RecordedDocument::itemsOnPage(int page) const {
    QList<DrawnItem> out;
    for (const DrawnItem& i : items)
        if (i.page == page) out.append(i);
    return out;
}

QStringList RecordedDocument::texts() const {
    QStringList out;
    for (const DrawnItem& i : items)
        if (i.kind == DrawnItem::Text) out.append(i.text);
    return out;
}

RecordingPrinterDevice::RecordingPrinterDevice(const QString& name, const QPageSize& paper,
                                               const QMarginsF& marginsMm, int dotsPerInch,
                                               DocumentStore store)
    : name_(name), paper_(paper), margins_(marginsMm), dpi_(dotsPerInch > 0 ? dotsPerInch : 600),
      metrics_(1, 1, QImage::Format_RGB32),
      documents_(store ? std::move(store) : std::make_shared<QList<RecordedDocument>>()) {
    // QImage wants dots per metre: at 600 dpi, 600 / 0.0254 = 23622.05, rounded to 23622. The
    // one-pixel image is there to lend its resolution to text measuring.
    const int dpm = static_cast<int>(std::lround(dpi_ / 0.0254));
    metrics_.setDotsPerMeterX(dpm);
    metrics_.setDotsPerMeterY(dpm);
}

void RecordingPrinterDevice::clear() {
    // Lists left from an earlier clear are dropped first, so the spares match the documents
    // cleared now.
    spareItems_.clear();
    for (RecordedDocument& d : *documents_) {
        d.items.clear();
        spareItems_.push_back(std::move(d.items));
    }
    documents_->clear();
}

// The reference points into the store, or to one shared empty document, so it should be read
// before another document begins or the list is cleared.
const RecordedDocument& RecordingPrinterDevice::lastDocument() const {
    static const RecordedDocument empty;
    return documents_->isEmpty() ? empty : documents_->last();
}

QList<DrawnItem> RecordingPrinterDevice::items() const {
    QList<DrawnItem> out;
    for (const RecordedDocument& d : *documents_)
        out.append(d.items);
    return out;
}

QStringList RecordingPrinterDevice::texts() const {
    QStringList out;
    for (const RecordedDocument& d : *documents_)
        out.append(d.texts());
    return out;
}

// Looks through open and killed documents too, and the text must match whole, case included. The
// pointer leads into the stored list, so drawing more items or clearing may leave it dangling.
const DrawnItem* RecordingPrinterDevice::findText(const QString& text) const {
    for (const RecordedDocument& d : *documents_)
        for (const DrawnItem& i : d.items)
            if (i.kind == DrawnItem::Text && i.text == text) return &i;
    return nullptr;
}

QSizeF RecordingPrinterDevice::printableSizeMm(int orientation) const {
    const QSizeF sheet = paper_.size(QPageSize::Millimeter);
    // The margins are those of the upright sheet and turn with it: A4 (210 x 297) with 4 mm
    // margins gives 202 x 289, and 289 x 202 in landscape. Orientation 0 counts as portrait.
    const QSizeF portrait(sheet.width() - margins_.left() - margins_.right(),
                          sheet.height() - margins_.top() - margins_.bottom());
    return orientation == vbPRORLandscape ? portrait.transposed() : portrait;
}

bool RecordingPrinterDevice::beginDocument(int orientation, QString* error) {
    // Counts the ended documents of the whole store, so killed ones do not bring the refusal
    // nearer: with a limit of 2, the third document is refused once two have ended.
    const auto ended =
        std::count_if(documents_->cbegin(), documents_->cend(),
                      [](const RecordedDocument& d) { return d.state == RecordedDocument::Ended; });
    if (!available_ || refuse_ || (refuseAfterEnded_ >= 0 && ended >= refuseAfterEnded_)) {
        if (error) *error = QStringLiteral("la stampante ha rifiutato il documento");
        return false;
    }
    // A document is drawn item by item; the documents of one run are much
    // alike, so its list starts with the room the one before it took and a
    // quarter more, and seldom grows (each growth moves every item drawn so
    // far and doubles the room).
    if (!documents_->isEmpty()) lastItemCount_ = documents_->constLast().items.size();
    RecordedDocument d;
    d.name = documentName_;
    d.pages.append(RecordedPage{1, orientation, printableSizeMm(orientation)});
    // Taken from the front, so the first document of a repeated run gets the list of the first one
    // cleared.
    if (!spareItems_.empty()) {
        d.items = std::move(spareItems_.front());
        spareItems_.pop_front();
    }
    // After 400 items this asks for room for 500; a spare list that already has more keeps it.
    d.items.reserve(lastItemCount_ + lastItemCount_ / 4);
    documents_->append(std::move(d));
    return true;
}

bool RecordingPrinterDevice::beginNextPage(int orientation, QString* error) {
    if (documents_->isEmpty() || documents_->last().state != RecordedDocument::Open) {
        if (error) *error = QStringLiteral("nessun documento aperto");
        return false;
    }
    RecordedDocument& d = documents_->last();
    // Page 1 came with beginDocument, so the first call here makes page 2. A failure adds no page
    // and leaves the document Open, for the caller to abort.
    const int next = int(d.pages.size()) + 1;
    if (failFromPage_ > 0 && next >= failFromPage_) {
        if (error) *error = QStringLiteral("pagina %1 non stampata").arg(next);
        return false;
    }
    d.pages.append(RecordedPage{next, orientation, printableSizeMm(orientation)});
    return true;
}

bool RecordingPrinterDevice::draw(const DrawnItem& item, QString* error) {
    if (documents_->isEmpty() || documents_->last().state != RecordedDocument::Open) {
        if (error) *error = QStringLiteral("nessun documento aperto");
        return false;
    }
    documents_->last().items.append(item);
    return true;
}

bool RecordingPrinterDevice::endDocument(QString* error) {
    if (documents_->isEmpty() || documents_->last().state != RecordedDocument::Open) {
        if (error) *error = QStringLiteral("nessun documento aperto");
        return false;
    }
    // The state stays Open after this failure, so abortDocument can still mark the document
    // Killed.
    if (failAtEnd_) {
        if (error) *error = QStringLiteral("il documento non è stato completato");
        return false;
    }
    documents_->last().state = RecordedDocument::Ended;
    return true;
}

// Does nothing without an open document, so an ended one keeps its state.
void RecordingPrinterDevice::abortDocument() {
    if (!documents_->isEmpty() && documents_->last().state == RecordedDocument::Open)
        documents_->last().state = RecordedDocument::Killed;
}

} // namespace plat
