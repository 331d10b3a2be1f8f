// A tab page: a parentless page of a container the compiler step does not know.
class Ui_Form
{
public:
    QStackedWidget *stack;
    QWidget *page;
    QTabWidget *tabs;
    QWidget *tab;

    void setupUi(QWidget *Form)
    {
        stack = new QStackedWidget(Form);
        page = new QWidget();
        stack->addWidget(page);
        tabs = new QTabWidget(Form);
        tab = new QWidget();
        tabs->addTab(tab, QString());
    } // setupUi
};
