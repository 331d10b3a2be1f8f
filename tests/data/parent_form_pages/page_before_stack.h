// A page made before the stack it goes to: parenting it there would read an unset pointer.
class Ui_Form
{
public:
    QWidget *page;
    QStackedWidget *stack;

    void setupUi(QWidget *Form)
    {
        page = new QWidget();
        stack = new QStackedWidget(Form);
        stack->addWidget(page);
    } // setupUi
};
