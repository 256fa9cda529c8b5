/*
 * Gives access to the single NoteValues record that ProgramState holds.
 */
#include "notes/NotesState.h"

NoteValues& NoteVals() {
    return ProgramState<NoteValues>();
}
