// Stand-in for note until the annotation record lands: an empty record.
#pragma once

class note {};
