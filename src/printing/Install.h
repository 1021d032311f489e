#pragma once
// The printing module's part of the program's installation: the print
// window's public member.

namespace printing {

// Registers members::FenImprimer::Show (the print window, modal, made anew).
void installPrinting();

} // namespace printing
