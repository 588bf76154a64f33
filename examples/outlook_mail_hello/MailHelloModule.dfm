object MailHelloModule: TMailHelloModule
  AddInName = 'mevMailHello'
  Description = 'Greets from the mail folders'
  SupportedApps = [ohaOutlook]
  object HelloBar: TmevOlExplorerCommandbar
    SupportedApps = [ohaOutlook]
    CommandBarName = 'Mail Hello'
    Position = mevMsoBarTop
    ButtonTypes = {
      0100000000000000}
    Buttons = <
      item
        Caption = 'Hello'
        OfficeTag = '{5E0B9C27-A4D3-4F18-8B6E-D92F1C73A045}'
        Temporary = True
        Style = mevMsoButtonCaption
        OnClick = HelloClick
        PropertyChanged = 1
      end>
    PropertyChanged = 1
  end
end
