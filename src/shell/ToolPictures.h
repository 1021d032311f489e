#pragma once
// The pictures of the main window's tools, drawn by the program; a name
// without a picture gives a null icon.
#include <QIcon>

namespace shell {

QIcon toolPicture(const QString& name);

} // namespace shell
