object GreetingModule: TGreetingModule
  AddInName = 'mevGreeting'
  Description = 'Greets the user from its own bar'
  object GreetingBar: TmevCommandBar
    SupportedApps = [ohaExcel]
    CommandBarName = 'Greeting'
    Position = mevMsoBarTop
    Temporary = True
    ButtonTypes = {
      0100000000000000}
    Buttons = <
      item
        Caption = 'Say Hello'
        OfficeTag = '{DF46A058-3A2A-4A23-91DD-337D437E9ED7}'
        Temporary = True
        Style = mevMsoButtonCaption
        OnClick = SayHelloClick
        PropertyChanged = 1
      end>
    PropertyChanged = 1
  end
end
