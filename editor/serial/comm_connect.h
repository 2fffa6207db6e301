#pragma once

// The CommConnect module: the serial port component and its event thread.
#include "editor/serial/comm.h"
#include "editor/serial/comm_error.h"
#include "editor/serial/comm_event_thread.h"
#include "editor/serial/comm_handle.h"
#include "editor/serial/comm_types.h"
