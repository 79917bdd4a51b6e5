// (filled in by the window-layer work)
#include "platform/dialogs.h"
