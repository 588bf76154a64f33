object AddInModule: TAddInModule
  AddInName = 'MEV_Pellorn'
  SupportedApps = [ohaOutlook]
  OnAddInStartupComplete = mevCOMAddInModuleAddInStartupComplete
  OnAddInBeginShutdown = mevCOMAddInModuleAddInBeginShutdown
  OnOLNewInspector = mevCOMAddInModuleOLNewInspector
  object mevOlInspectorCommandBar1: TmevOlInspectorCommandBar
    CommandBarName = 'Standard'
    ButtonTypes = {
      020000000000000000000000}
    Buttons = <
      item
        Caption = 'Button1'
        OfficeTag = '{EDB50257-9534-43E7-98D3-00F50F02A5D7}'
        olExplorerItemTypes = [mevOLMailItem]
        olInspectorItemTypes = [mevOLMail]
        Temporary = True
        Style = mevMsoButtonCaption
        OnClick = mevBuiltInControl1Action
        PropertyChanged = 3
      end
      item
        Caption = 'Button2'
        OfficeTag = '{7CF2E772-7B56-4773-BCD7-EAED50C3B092}'
        olExplorerItemTypes = [mevOLMailItem]
        olInspectorItemTypes = [mevOLMail]
        Temporary = True
        Style = mevMsoButtonCaption
        OnClick = mevBuiltInControl1Action
        PropertyChanged = 3
      end>
    PropertyChanged = 1
  end
  object mevBuiltInControl1: TmevBuiltInControl
    BuiltInID = 1079
    OfficeTag = '{A37FBD63-F5B9-4B71-B332-96A96B8EF811}'
    CommandBar = mevOlInspectorCommandBar1
    OnAction = mevBuiltInControl1Action
  end
  object mevOlInspectorCommandBar2: TmevOlInspectorCommandBar
    CommandBarName = 'Custom 2'
    ButtonTypes = {
      020000000000000000000000}
    Buttons = <
      item
        Caption = 'Button1'
        OfficeTag = '{78AEB617-68E7-4E0A-9366-1FA3937FB0C0}'
        olExplorerItemTypes = [mevOLMailItem]
        olInspectorItemTypes = [mevOLMail]
        Temporary = True
        Style = mevMsoButtonCaption
        OnClick = mevBuiltInControl1Action
        PropertyChanged = 3
      end
      item
        Caption = 'Button2'
        OfficeTag = '{95A7AC66-443D-441A-A0FE-043B626E59F8}'
        olExplorerItemTypes = [mevOLMailItem]
        olInspectorItemTypes = [mevOLMail]
        Temporary = True
        Style = mevMsoButtonCaption
        OnClick = mevBuiltInControl1Action
        PropertyChanged = 3
      end>
    PropertyChanged = 0
  end
end
