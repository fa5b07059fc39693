/*
 * Asks for a program name of limited length and turns down any that the open project already uses.
 */
#include "app/windows/WProgEdit.h"

#include "app/Globals.h"
#include "project/ChunkFields.h"

namespace vorlane {

WProgEdit::WProgEdit() : WNameEdit("Enter the name of the program", fields::kMaxNameLength) {}

bool WProgEdit::Accepts(const std::string& name) const {
    return !g_vlp->ProgramExist(name);
}

}  // namespace vorlane
