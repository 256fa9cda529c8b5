#pragma once
// Work cut into pieces that run side by side: the table readers split the
// lines of a long file on several threads, each into rows made beforehand.

#include <QtGlobal>

#include <functional>

namespace plat {

// How many pieces a job of `size` units is cut into when each piece should
// hold at least `minPiece` of them: one for a small job, never more than the
// processors there are nor more than four.
int PieceCount(qint64 size, qint64 minPiece);

// Runs work(0) .. work(pieces - 1), each on a thread of its own (piece 0 on
// the calling thread), and returns when all are done. The pieces must not
// touch each other's data.
void RunPieces(int pieces, const std::function<void(int)>& work);

} // namespace plat
