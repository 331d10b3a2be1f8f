// Support header that makes the chain reach the commands.
#pragma once

#include "Commands/command.h"
