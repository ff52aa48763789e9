#include "platform/Console.h"

void setUpConsoleStreams()
{
    // The streams already pass bytes as they are.
}
