#pragma once

// Sets the batch tool's stdout and stderr up for its UTF-8 text: as they are
// on POSIX systems; on Windows without the runtime's LF to CR LF translation
// (the same bytes as on Linux) and with a console that shows UTF-8.
void setUpConsoleStreams();
