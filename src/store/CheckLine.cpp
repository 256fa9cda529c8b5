/*
 * Ties a file's bytes to a year with a closing hash line, which the check recomputes from the body
 * and compares whole.
 */
#include "store/CheckLine.h"

#include <QCryptographicHash>

QByteArray CheckLineOf(QByteArrayView body, const QString& year) {
    QCryptographicHash h(QCryptographicHash::Sha1);
    h.addData(year.toLatin1());
    h.addData(body);
    return "S\t" + year.toLatin1() + '\t' + h.result().toHex() + "\r\n";
}

CheckedBytes CheckBytes(QByteArrayView bytes, const QString& year) {
    if (bytes.size() < 2 || !bytes.endsWith("\r\n")) return {CheckedBytes::State::NoCheck, bytes};
    // Setting the final CR LF aside makes the search find the break before the last line.
    const qsizetype lineEnd = bytes.first(bytes.size() - 2).lastIndexOf(QByteArrayView("\r\n"));
    const qsizetype start = lineEnd < 0 ? 0 : lineEnd + 2;
    const QByteArrayView last = bytes.sliced(start);
    if (!last.startsWith("S\t")) return {CheckedBytes::State::NoCheck, bytes};
    // A view into the caller's bytes, which must outlive the result.
    const QByteArrayView body = bytes.first(start);
    return {last == CheckLineOf(body, year) ? CheckedBytes::State::Whole
                                            : CheckedBytes::State::Broken,
            body};
}
