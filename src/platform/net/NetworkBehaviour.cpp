#include "platform/net/NetworkBehaviour.h"

// The session-bound parts (instance ids, commands, remote calls, serialisation) join this
// class with the networking layer; a local match needs only the header's plain behaviour.
