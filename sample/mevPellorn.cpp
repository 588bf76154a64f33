// The mevPellorn library: an in-process COM server whose only exports are the four entry
// points. Its class, module and factory come from mevPellorn_IMPL.
#include "platform/comserver/com_server.h"

MEV_COM_SERVER_ENTRY_POINTS()
