// Stand-in for Wizard until the workflow lands: it has no steps, so no step is current.
#pragma once

class Wizard {
public:
    // The index of the current step among the step commands; -1 while there is none.
    int currentCommandIndex() const { return -1; }
};
