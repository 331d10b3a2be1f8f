// Pages made with their parent already: nothing is left for the step to do, so uic's output is not
// what the step was written for.
class Ui_Form
{
public:
    QStackedWidget *stack;
    QWidget *page;

    void setupUi(QWidget *Form)
    {
        stack = new QStackedWidget(Form);
        page = new QWidget(stack);
        stack->addWidget(page);
    } // setupUi
};
